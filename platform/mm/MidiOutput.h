#pragma once
// The outputs behind midiOutOpen, and how one is chosen.
#include <functional>
#include <memory>
#include <string>

namespace mm {

// One open MIDI output. Calls are serialised by the caller (one handle, one lock).
class MidiSink {
public:
    virtual ~MidiSink() = default;
    // A channel message: status, then one or two data bytes.
    virtual bool Short(unsigned char status, unsigned char data1, unsigned char data2) = 0;
    // A system-exclusive message, 0xF0 first.
    virtual bool Long(const unsigned char* pBytes, std::size_t nLength) = 0;
    // All notes off on every channel.
    virtual bool Reset() = 0;
};

// Makes an output from the text after "NAME:" (empty when there is none); null with *pError set
// when it cannot open.
using SinkFactory = std::function<std::unique_ptr<MidiSink>(const std::string& arg, std::string* pError)>;

// Adds or replaces an output kind (the built-in ones: fluidsynth, alsa, wav, record, null).
void RegisterOutput(const std::string& name, SinkFactory factory);

// The output midiOutOpen uses: the one set here, else MIRVANTA_MIDI_OUT, else "fluidsynth".
void SetOutputSpec(const std::string& spec);
std::string OutputSpec();

// Why the last midiOutOpen failed, naming the output and how to choose another.
std::string LastOpenError();

// Routes FluidSynth's and ALSA's console messages away; the reasons of failures still reach
// LastOpenError.
void SilenceLibraryLogs();

// The SoundFont for the FluidSynth outputs: MIRVANTA_SOUNDFONT, else the installed General MIDI one.
std::string SoundFontPath();

std::unique_ptr<MidiSink> MakeNullSink();
std::unique_ptr<MidiSink> MakeRecordSink(const std::string& path, std::string* pError);
// pszWavPath null: real-time audio through FluidSynth's default driver.
std::unique_ptr<MidiSink> MakeFluidSink(const char* pszWavPath, std::string* pError);
std::unique_ptr<MidiSink> MakeAlsaSink(const std::string& address, std::string* pError);

}  // namespace mm

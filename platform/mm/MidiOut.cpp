// midiOut* over the output chosen by name.
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/mm/MMSystem.h"
#include "platform/mm/MidiOutput.h"

// What an HMIDIOUT points to: midiOutOpen creates it and midiOutClose deletes it, and its sink and
// callback stay fixed once open returns.
struct HMIDIOUT__ {
    std::unique_ptr<mm::MidiSink> sink;
    std::mutex mutex;  // the timer thread and the user-interface thread both send
    // Set only when CALLBACK_FUNCTION was asked for with a non-null address; null means no MOM_*
    // message is sent.
    MIDIOUTPROC pfnCallback = nullptr;
    DWORD_PTR dwInstance = 0;
};

namespace {

// One lock guards the registry, g_spec and g_lastError.
std::mutex g_registryMutex;
// Empty means no spec was set, so OutputSpec falls back to the environment.
std::string g_spec;
// Written only by a failed open; a successful open leaves the earlier message in place.
std::string g_lastError;

std::map<std::string, mm::SinkFactory>& Registry()
{
    // A function-local static, so the built-in entries exist on first use whatever the order of
    // static initialisation; callers hold g_registryMutex.
    static std::map<std::string, mm::SinkFactory> registry = {
        {"null", [](const std::string&, std::string*) { return mm::MakeNullSink(); }},
        {"record", [](const std::string& arg, std::string* e) { return mm::MakeRecordSink(arg, e); }},
        {"fluidsynth", [](const std::string&, std::string* e) { return mm::MakeFluidSink(nullptr, e); }},
        {"wav", [](const std::string& arg, std::string* e) { return mm::MakeFluidSink(arg.c_str(), e); }},
        {"alsa", [](const std::string& arg, std::string* e) { return mm::MakeAlsaSink(arg, e); }},
    };
    return registry;
}

const char kChoices[] = "MIRVANTA_MIDI_OUT=fluidsynth, alsa[:CLIENT:PORT], wav:PATH, record:PATH or null";

}  // namespace

namespace mm {

void RegisterOutput(const std::string& name, SinkFactory factory)
{
    std::lock_guard lock(g_registryMutex);
    Registry()[name] = std::move(factory);
}

void SetOutputSpec(const std::string& spec)
{
    std::lock_guard lock(g_registryMutex);
    g_spec = spec;
}

std::string OutputSpec()
{
    std::lock_guard lock(g_registryMutex);
    if (!g_spec.empty()) return g_spec;
    const char* env = std::getenv("MIRVANTA_MIDI_OUT");
    // An empty variable counts as unset.
    return (env && *env) ? env : "fluidsynth";
}

std::string LastOpenError()
{
    std::lock_guard lock(g_registryMutex);
    return g_lastError;
}

}  // namespace mm

MMRESULT midiOutOpen(HMIDIOUT* phmo, UINT uDeviceID, DWORD_PTR dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen)
{
    if (!phmo) return MMSYSERR_INVALPARAM;
    *phmo = nullptr;
    // Only device 0 and MIDI_MAPPER are accepted, and both open the one configured output.
    if (uDeviceID != MIDI_MAPPER && uDeviceID != 0) return MMSYSERR_BADDEVICEID;
    const std::string spec = mm::OutputSpec();
    // The spec splits at its first colon: "alsa:128:0" gives name "alsa" and arg "128:0", while
    // "fluidsynth" gives an empty arg.
    const std::size_t colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : spec.substr(colon + 1);
    // The factory is copied out under the lock and called after it is released, so a slow open
    // does not block other threads' lookups.
    mm::SinkFactory factory;
    {
        std::lock_guard lock(g_registryMutex);
        auto it = Registry().find(name);
        if (it == Registry().end()) {
            g_lastError = "unknown MIDI output \"" + spec + "\"; choose one with " + kChoices;
            return MMSYSERR_BADDEVICEID;
        }
        factory = it->second;
    }
    mm::SilenceLibraryLogs();
    std::string error;
    std::unique_ptr<mm::MidiSink> sink = factory(arg, &error);
    if (!sink) {
        std::lock_guard lock(g_registryMutex);
        g_lastError = "the MIDI output \"" + spec + "\" cannot open (" + error + "); choose another with " + kChoices;
        return MMSYSERR_NODRIVER;
    }
    auto* h = new HMIDIOUT__;
    h->sink = std::move(sink);
    // Both bits of CALLBACK_FUNCTION must be present, and a null callback address means no
    // callback.
    if ((fdwOpen & CALLBACK_FUNCTION) == CALLBACK_FUNCTION && dwCallback) {
        h->pfnCallback = reinterpret_cast<MIDIOUTPROC>(dwCallback);
        h->dwInstance = dwInstance;
        // MOM_OPEN arrives before *phmo is written, so the callback must use the handle it is
        // passed.
        h->pfnCallback(h, MOM_OPEN, dwInstance, 0, 0);
    }
    *phmo = h;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT hmo)
{
    if (!hmo) return MMSYSERR_INVALHANDLE;
    // MOM_CLOSE comes while the handle and sink still exist; after the delete the handle must not
    // be used again.
    if (hmo->pfnCallback) hmo->pfnCallback(hmo, MOM_CLOSE, hmo->dwInstance, 0, 0);
    delete hmo;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT hmo, DWORD dwMsg)
{
    if (!hmo) return MMSYSERR_INVALHANDLE;
    const auto status = static_cast<unsigned char>(dwMsg & 0xFF);
    // Only channel statuses 0x80 to 0xEF pass. For 0x00403C90 the status is 0x90, data1 0x3C and
    // data2 0x40, each data byte masked to 7 bits.
    if (status < 0x80 || status >= 0xF0) return MMSYSERR_INVALPARAM;
    std::lock_guard lock(hmo->mutex);
    return hmo->sink->Short(status, (dwMsg >> 8) & 0x7F, (dwMsg >> 16) & 0x7F) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

MMRESULT midiOutPrepareHeader(HMIDIOUT hmo, MIDIHDR* pmh, UINT cbmh)
{
    if (!hmo) return MMSYSERR_INVALHANDLE;
    if (!pmh || cbmh < sizeof(MIDIHDR) || !pmh->lpData) return MMSYSERR_INVALPARAM;
    // Preparing only marks the header; the buffer stays where the caller put it.
    pmh->dwFlags |= MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT hmo, MIDIHDR* pmh, UINT cbmh)
{
    if (!hmo) return MMSYSERR_INVALHANDLE;
    if (!pmh || cbmh < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    pmh->dwFlags &= ~MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT hmo, MIDIHDR* pmh, UINT cbmh)
{
    if (!hmo) return MMSYSERR_INVALHANDLE;
    if (!pmh || cbmh < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    // An unprepared header is refused before anything reaches the sink.
    if (!(pmh->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    bool ok;
    {
        std::lock_guard lock(hmo->mutex);
        ok = hmo->sink->Long(reinterpret_cast<const unsigned char*>(pmh->lpData), pmh->dwBufferLength);
    }
    if (!ok) return MMSYSERR_ERROR;
    // MHDR_DONE and MOM_DONE follow only a successful send.
    pmh->dwFlags |= MHDR_DONE;
    if (hmo->pfnCallback) hmo->pfnCallback(hmo, MOM_DONE, hmo->dwInstance, reinterpret_cast<DWORD_PTR>(pmh), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT hmo)
{
    if (!hmo) return MMSYSERR_INVALHANDLE;
    std::lock_guard lock(hmo->mutex);
    // Reset takes the same per-handle lock as the sends, so it never lands in the middle of
    // another message.
    return hmo->sink->Reset() ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

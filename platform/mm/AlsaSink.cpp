// The ALSA sequencer as output, for external or software synthesisers: "alsa" offers a port that
// others connect to, "alsa:CLIENT:PORT" also connects it to that destination.
#include <alsa/asoundlib.h>

#include <cstdlib>

#include "platform/mm/Midi.h"
#include "platform/mm/MidiOutput.h"

namespace mm {
namespace {

// Turns the raw bytes it is given into sequencer events and sends each one at once to the
// subscribers of its own port. Init must succeed before any message is sent, because Send uses
// m_seq, m_port and m_encoder without testing them.
class AlsaSink : public MidiSink {
public:
    AlsaSink() = default;
    ~AlsaSink() override
    {
        // Frees only what Init got as far as making, so a sink whose Init failed is cleaned up
        // when MakeAlsaSink drops it.
        if (m_encoder) snd_midi_event_free(m_encoder);
        if (m_seq) snd_seq_close(m_seq);
    }
    AlsaSink(const AlsaSink&) = delete;
    AlsaSink& operator=(const AlsaSink&) = delete;

    bool Init(const std::string& address, std::string* pError)
    {
        // The handle is reset to null on failure so that the destructor does not close it.
        if (int e = snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_OUTPUT, 0); e < 0) {
            m_seq = nullptr;
            *pError = std::string("no ALSA sequencer: ") + snd_strerror(e);
            return false;
        }
        snd_seq_set_client_name(m_seq, "Mirvanta");
        m_port = snd_seq_create_simple_port(m_seq, "Mirvanta out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (m_port < 0 || snd_midi_event_new(256, &m_encoder) < 0) {
            *pError = "the ALSA sequencer refused a port";
            return false;
        }
        // With no address the port only waits for others to subscribe; otherwise the CLIENT:PORT
        // text is parsed and that destination is subscribed to the port.
        if (!address.empty()) {
            snd_seq_addr_t dest{};
            if (snd_seq_parse_address(m_seq, &dest, address.c_str()) < 0 ||
                snd_seq_connect_to(m_seq, m_port, dest.client, dest.port) < 0) {
                *pError = "cannot connect to ALSA port " + address;
                return false;
            }
        }
        return true;
    }

    bool Short(unsigned char status, unsigned char data1, unsigned char data2) override
    {
        const unsigned char bytes[3] = {status, data1, data2};
        // The message length comes from the status: a status with one data byte sends 2 bytes and
        // leaves data2 out, and one with two data bytes sends all 3.
        return Send(bytes, 1 + static_cast<std::size_t>(midi::DataBytes(status)));
    }
    bool Long(const unsigned char* pBytes, std::size_t nLength) override { return Send(pBytes, nLength); }
    bool Reset() override
    {
        bool ok = true;
        // Short is written before && so that every one of the 16 channels is tried even after a
        // failure; ok ends false if any of them failed.
        for (unsigned char chan = 0; chan < 16; ++chan) ok = Short(midi::kControlChange | chan, midi::kAllNotesOff, 0) && ok;
        return ok;
    }

private:
    bool Send(const unsigned char* pBytes, std::size_t nLength)
    {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        // Resets the encoder so that no state left from the previous message bears on this one.
        snd_midi_event_reset_encode(m_encoder);
        // A result of zero or less, or no event type, means the bytes did not make a whole
        // message, and nothing is sent.
        if (snd_midi_event_encode(m_encoder, pBytes, static_cast<long>(nLength), &ev) <= 0 ||
            ev.type == SND_SEQ_EVENT_NONE)
            return false;
        snd_seq_ev_set_source(&ev, m_port);
        // The event goes to every subscriber at once rather than through a queue.
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        return snd_seq_event_output_direct(m_seq, &ev) >= 0;
    }

    snd_seq_t* m_seq = nullptr;
    snd_midi_event_t* m_encoder = nullptr;
    int m_port = -1;
};

}  // namespace

// Returns null with *pError set when Init fails; the unique_ptr then releases whatever Init had
// already opened.
std::unique_ptr<MidiSink> MakeAlsaSink(const std::string& address, std::string* pError)
{
    auto sink = std::make_unique<AlsaSink>();
    if (!sink->Init(address, pError)) return nullptr;
    return sink;
}

}  // namespace mm

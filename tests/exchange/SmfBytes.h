/*
 * Builds Standard MIDI File bytes in memory for the import's tests. SmfBytes holds the header's
 * format and ticks per quarter, plus a deque of tracks. Each Track collects events at absolute
 * ticks through Note, Program and the meta calls, in any order. Bytes writes the header chunk,
 * then asks each track for its chunk; Events sorts that track's events by tick, encodes them with
 * delta times and closes with an end-of-track event. References from AddTrack stay valid while
 * more tracks are added, so a track can still be filled after later ones are made.
 */
#pragma once
// Standard MIDI Files written from a few calls, for the import's tests, fuzz seeds and benchmark.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class SmfBytes {
public:
    class Track {
    public:
        // Note-on at nTick with velocity 100 and order 1, note-off at nTick + nLength with order
        // 0: a note ending where the next on the same key begins is closed before that one starts.
        void Note(long long nTick, long long nLength, int nKey, int nChannel = 0)
        {
            Add(nTick, 1, {static_cast<std::uint8_t>(0x90 | nChannel), static_cast<std::uint8_t>(nKey), 100});
            Add(nTick + nLength, 0, {static_cast<std::uint8_t>(0x80 | nChannel), static_cast<std::uint8_t>(nKey), 0});
        }
        void Program(int nChannel, int nProgram)
        {
            Add(0, 0, {static_cast<std::uint8_t>(0xC0 | nChannel), static_cast<std::uint8_t>(nProgram)});
        }
        void Meta(long long nTick, int nType, const std::string& data)
        {
            // Meta layout: 0xFF, the type, the length as a single byte, then the data.
            std::vector<std::uint8_t> b{0xFF, static_cast<std::uint8_t>(nType), static_cast<std::uint8_t>(data.size())};
            b.insert(b.end(), data.begin(), data.end());
            Add(nTick, 0, b);
        }
        void Name(const std::string& name) { Meta(0, 0x03, name); }
        void Tempo(int nBpm)
        {
            // Microseconds per quarter, as three big-endian bytes: Tempo(90) gives 666666, written
            // as 10, 44, 42.
            const int us = 60000000 / nBpm;
            Meta(0, 0x51, std::string{static_cast<char>(us >> 16), static_cast<char>((us >> 8) & 0xFF), static_cast<char>(us & 0xFF)});
        }
        // nPowerOfTwo is the exponent of the beat unit, so Time(3, 2) is 3/4.
        void Time(int nBeats, int nPowerOfTwo) { Meta(0, 0x58, std::string{static_cast<char>(nBeats), static_cast<char>(nPowerOfTwo), 24, 8}); }
        void Key(int nFifths) { Meta(0, 0x59, std::string{static_cast<char>(nFifths), 0}); }

        // The chunk's events: by time, note-offs before note-ons at one time.
        std::string Events() const
        {
            // Sorting a copy keeps Events const and gives the same bytes on each call; stable_sort
            // keeps insertion order among events with equal tick and order.
            std::vector<Event> sorted = m_events;
            std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
                return a.nTick != b.nTick ? a.nTick < b.nTick : a.nOrder < b.nOrder;
            });
            std::string out;
            long long at = 0;
            for (const Event& e : sorted) {
                // Each event carries the delta from the previous one, not its absolute tick.
                VarLen(out, static_cast<std::uint32_t>(e.nTick - at));
                at = e.nTick;
                out.append(e.bytes.begin(), e.bytes.end());
            }
            out += std::string("\x00\xFF\x2F\x00", 4);
            return out;
        }

    private:
        struct Event {
            long long nTick;
            int nOrder;
            std::vector<std::uint8_t> bytes;
        };
        void Add(long long nTick, int nOrder, std::vector<std::uint8_t> bytes) { m_events.push_back({nTick, nOrder, std::move(bytes)}); }
        static void VarLen(std::string& out, std::uint32_t v)
        {
            // Seven bits a byte, most significant group first, with the high bit set on all but
            // the last: 480 becomes 0x83 0x60.
            std::string groups(1, static_cast<char>(v & 0x7F));
            while (v >>= 7) groups.insert(groups.begin(), static_cast<char>((v & 0x7F) | 0x80));
            out += groups;
        }
        std::vector<Event> m_events;
    };

    SmfBytes(int nFormat, int nTicksPerQuarter) : m_nFormat(nFormat), m_nTicksPerQuarter(nTicksPerQuarter) {}
    Track& AddTrack() { return m_tracks.emplace_back(); }

    std::string Bytes() const
    {
        std::string out = "MThd";
        // Header chunk of length 6: format, track count and ticks per quarter, each two big-endian
        // bytes.
        Put(out, 6, 4);
        Put(out, static_cast<std::uint32_t>(m_nFormat), 2);
        Put(out, static_cast<std::uint32_t>(m_tracks.size()), 2);
        Put(out, static_cast<std::uint32_t>(m_nTicksPerQuarter), 2);
        for (const Track& t : m_tracks) {
            const std::string events = t.Events();
            out += "MTrk";
            // The chunk length counts the event bytes only, not the MTrk tag or the length field.
            Put(out, static_cast<std::uint32_t>(events.size()), 4);
            out += events;
        }
        return out;
    }

private:
    static void Put(std::string& out, std::uint32_t v, int n)
    {
        for (int k = n - 1; k >= 0; --k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    int m_nFormat, m_nTicksPerQuarter;
    std::deque<Track> m_tracks;  // a track given out stays where it is
};

// The song compiler's track bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fingering/BarreExtent.h"
#include "fingering/FingeringEngine.h"
#include "playback/MidiTrack.h"
#include "playback/SongCompiler.h"
#include "playback/SongPlayer.h"
#include "song/Song.h"
#include "song/SongText.h"

namespace {

// What Compile returns: the fingering engine's result, the raw track bytes, their decoded items
// and the track's measure offsets.
struct Compiled {
    int nResult;
    std::vector<BYTE> bytes;
    std::vector<std::string> items;  // "delta what" per event, for reading
    std::vector<int> offsets;
};

// Formats bytes as upper-case two-digit hex joined by single spaces, so {0x90, 0x3C, 0x7F} gives
// "90 3C 7F"; buf holds a space, two digits and the terminator.
std::string Hex(const BYTE* p, std::size_t n)
{
    std::string s;
    char buf[4];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", p[i]);
        s += buf;
    }
    return s;
}

// Splits the track into its items: "6 marker 1", "0 display", "0 90 3C 7F", "0 cue A1", "127 end".
// A delta time longer than four bytes fails the test: the player reads no more.
std::vector<std::string> Describe(const std::vector<BYTE>& b)
{
    std::vector<std::string> items;
    std::size_t i = 0;
    // Reads a MIDI variable-length number: seven bits per byte, with the high bit set on all but
    // the last, so 83 60 gives 3*128+96 = 480. v is 64-bit, so an over-long delta still decodes
    // and reaches the length check.
    auto varlen = [&] {
        std::uint64_t v = 0;
        while (i < b.size()) {
            const BYTE x = b[i++];
            v = (v << 7) | (x & 0x7F);
            if (!(x & 0x80)) break;
        }
        return v;
    };
    while (i < b.size()) {
        const std::size_t at = i;
        const std::string delta = std::to_string(varlen()) + " ";
        // i - at is the number of bytes the delta took.
        EXPECT_LE(i - at, 4u) << "delta time at offset " << at;
        // A meta event is 0xFF, a type byte, a variable-length length and that many data bytes.
        if (b[i] == 0xFF) {
            const BYTE type = b[i + 1];
            i += 2;
            const std::size_t len = varlen();
            const std::size_t data = i;
            i += len;
            if (type == 0x06) {
                // The marker's first data byte is skipped and the rest is read as a seven-bit
                // number: for FF 06 02 DE 01 this gives 1.
                std::size_t k = data + 1;
                int n = 0;
                while (k < i) n = (n << 7) | (b[k++] & 0x7F);
                items.push_back(delta + "marker " + std::to_string(n));
            } else if (type == 0x07) {
                items.push_back(delta + "cue " + Hex(&b[data], 1));
            } else {
                items.push_back(delta + "meta " + Hex(&type, 1));
            }
        } else if (b[i] == 0xF0) {
            ++i;
            const std::size_t len = varlen();
            // A sysex of exactly 64 data bytes whose first is FE is named display; any other is
            // named sysex.
            items.push_back(delta + (len == 64 && b[i] == 0xFE ? "display" : "sysex"));
            i += len;
        } else {
            // Any other event is read as exactly three bytes, status included.
            items.push_back(delta + Hex(&b[i], 3));
            i += 3;
        }
    }
    return items;
}

// The note messages with their times from the track's start: "486 80 3C 7F".
std::vector<std::string> NoteTimes(const std::vector<std::string>& items)
{
    std::vector<std::string> out;
    std::uint64_t t = 0;
    for (const std::string& item : items) {
        const std::size_t space = item.find(' ');
        // Deltas of every item, markers and displays included, are summed, so each time counts
        // from the track's start.
        t += std::stoull(item.substr(0, space));
        const std::string what = item.substr(space + 1);
        // Keeps items starting with 8 or 9, the note-off and note-on status bytes on any channel.
        if (what[0] == '8' || what[0] == '9') out.push_back(std::to_string(t) + " " + what);
    }
    return out;
}

Compiled Compile(const std::string& text)
{
    CSong song;
    int nTempo = 0;
    std::istringstream in(text);
    std::string error;
    EXPECT_TRUE(ParseSongText(in, song, nTempo, &error)) << error;
    Compiled c;
    // nResult is the engine's return value: 0 for a placed note, 1 when a note has no place, 2 for
    // the 201-measure song.
    c.nResult = FingeringEngine::Run(&song);
    ComputeBarreExtent(&song);
    CSongPlayer player;
    player.LoadTrack(CompileTrack(song));
    EXPECT_EQ(player.TrackCount(), 1);
    const CMidiTrack* t = player.TrackAt(0);
    // The loaded track must be wholly its bytes and start at position 0, so the bytes checked are
    // exactly what the player reads.
    EXPECT_EQ(t->m_nLength, t->m_events.size());
    EXPECT_EQ(t->m_nPos, 0u);
    c.bytes = t->m_events;
    c.items = Describe(c.bytes);
    c.offsets = t->m_measureOffsets;
    return c;
}

using Items = std::vector<std::string>;

TEST(Compiler, EmptySongIsTheEndMarkerAndTheEndOfTrack)
{
    const Compiled c = Compile("measure 4/4\n");
    // 01 is the delta before the marker; 7F is the 127-tick delta before the end of track, FF 2F
    // 00.
    EXPECT_EQ(Hex(c.bytes.data(), c.bytes.size()), "01 FF 06 02 DE 01 7F FF 2F 00");
    EXPECT_EQ(c.offsets, (std::vector<int>{0}));
}

TEST(Compiler, FirstNoteOpensWithMarkerPictureAndNoteOn)
{
    const Compiled c = Compile("measure 4/4\nnote 60 start=0 dur=72 y=0 finger=1 string=2\n");
    EXPECT_EQ(c.nResult, 0);
    // 6 bytes of delta and marker, then a display of 1+1+1+64 = 67 bytes (delta, F0, length 40,
    // data), then the note-on.
    ASSERT_GE(c.bytes.size(), 6u + 67u + 4u);
    EXPECT_EQ(Hex(c.bytes.data(), 6), "06 FF 06 02 DE 01");
    EXPECT_EQ(Hex(&c.bytes[6], 4), "00 F0 40 FE");
    EXPECT_EQ(Hex(&c.bytes[6 + 67], 4), "00 90 3C 7F");
    // Finger 1 at fret 1 on string index 1; the rest hover higher up the neck.
    EXPECT_EQ(Hex(&c.bytes[10], 2), "01 02");
    // dur=72 gives a note-off 480 ticks after its note-on; the closing marker follows one tick
    // later.
    EXPECT_EQ(c.items, (Items{"6 marker 1", "0 display", "0 90 3C 7F", "480 80 3C 7F", "1 marker 1", "127 meta 2F"}));
}

TEST(Compiler, TimingOfRestsStaccatoAndMeasures)
{
    struct Case {
        const char* name;
        const char* song;
        Items expected;
    };
    // In the two-measure case the 144-long note holds across the bar: its note-off at 960 comes
    // with the second measure's display and marker 2, and the second note enters after a 480-tick
    // rest.
    const Case cases[] = {
        {"a measure that starts with a rest",
         "measure 4/4\nnote 60 start=72 dur=72 y=0 finger=1 string=2\n",
         {"6 marker 1", "480 display", "0 90 3C 7F", "480 80 3C 7F", "1 marker 1", "127 meta 2F"}},
        {"staccato quarter: its note-off a third early",
         "measure 4/4\nnote 60 start=0 dur=72 y=0 finger=1 string=2 stacc=1\n",
         {"6 marker 1", "0 display", "0 90 3C 7F", "320 80 3C 7F", "1 marker 1", "127 meta 2F"}},
        {"markers at every measure's start, not at its first note",
         "measure 2/4\nnote 60 start=0 dur=144 y=0 finger=1 string=2\nmeasure 2/4\nnote 62 start=72 dur=72 y=0 finger=3 string=2\n",
         {"6 marker 1", "0 display", "0 90 3C 7F", "960 display", "0 80 3C 7F", "0 marker 2", "480 display", "0 90 3E 7F",
          "480 80 3E 7F", "1 marker 2", "127 meta 2F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE names the case in any mismatch.
        EXPECT_EQ(Compile(c.song).items, c.expected);
    }
}

TEST(Compiler, SoftNotesHarmonicsAndHalfSpeedCues)
{
    // Slide 60 -> 62 on one string: one step at velocity 80, the target also soft.
    const Items slide = Compile("measure 4/4\nnote 60 start=0 dur=72 y=0 finger=1 string=2 slide=1\n"
                                "note 62 start=72 dur=72 y=0 finger=1 string=2 slide=1\n").items;
    // 3D is the one step between 3C and 3E; both it and the target come at velocity 50 hex, 80.
    EXPECT_NE(std::find(slide.begin(), slide.end(), "0 90 3D 50"), slide.end());
    EXPECT_NE(std::find(slide.begin(), slide.end(), "0 90 3E 50"), slide.end());

    // A harmonic sounds soft; its two display-only events write the silent placeholder.
    const Items harmonic = Compile("measure 4/4\nnote 55 start=0 dur=72 y=0 harm=12 hpitch=67 finger=0 string=3\n").items;
    EXPECT_EQ(std::count(harmonic.begin(), harmonic.end(), "0 81 28 7F"), 2);
    // 43 hex is hpitch 67, the harmonic's sounding pitch rather than the fretted 55, at velocity
    // 80.
    EXPECT_NE(std::find(harmonic.begin(), harmonic.end(), "0 90 43 50"), harmonic.end());

    // Two half-speed notes starting together: one cue to slow down and one to come back.
    const Items half = Compile("measure 4/4\nnote 60 start=0 dur=72 y=0 finger=1 string=2 half=1\n"
                               "note 64 start=0 dur=72 y=0 finger=0 string=1 half=1\n").items;
    // Cues are counted, not located: one A1 and one A0 for the pair, not one per note.
    EXPECT_EQ(std::count(half.begin(), half.end(), "0 cue A1"), 1);
    EXPECT_EQ(std::count(half.begin(), half.end(), "0 cue A0"), 1);
}

TEST(Compiler, AHandPictureThatContradictsItselfIsNotWritten)
{
    // Finger 1 at fret 5 and finger 2 at fret 3: finger 2 would lie below finger 1.
    const Items crossed = Compile("measure 4/4\nnote 55 start=0 dur=72 y=0 finger=1 string=4\n"
                                  "note 62 start=0 dur=72 y=0 finger=2 string=2\n").items;
    // items[1] directly follows the marker, so a note-on there means no display item precedes it.
    EXPECT_EQ(crossed[1], "0 90 37 7F");
    EXPECT_EQ(std::count(crossed.begin(), crossed.end(), "0 display"), 0);
    const Items natural = Compile("measure 4/4\nnote 55 start=0 dur=72 y=0 finger=1 string=4\n"
                                  "note 64 start=0 dur=72 y=0 finger=2 string=2\n").items;
    // Here the display item follows the marker.
    EXPECT_EQ(natural[1], "0 display");
}

TEST(Compiler, UnplayableNotesStillSoundAndReportTheEngineResult)
{
    // Pitch 30 lies below the lowest string: no place, no finger, but its note messages remain
    // and the picture shows an empty hand.
    const Compiled c = Compile("measure 4/4\nnote 30 start=0 dur=72 y=0\n");
    // Apart from pitch 1E, which is 30, the items match those of a placed note.
    EXPECT_EQ(c.nResult, 1);
    EXPECT_EQ(c.items, (Items{"6 marker 1", "0 display", "0 90 1E 7F", "480 80 1E 7F", "1 marker 1", "127 meta 2F"}));
    // The two display bytes that held 01 02 for a placed note hold 64 00 here.
    EXPECT_EQ(Hex(&c.bytes[10], 2), "64 00");
}

std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

TEST(Compiler, ValuesOutOfRangeInASongGiveAPlayableTrack)
{
    // Every value here can be stored in a song file or text; the note times are MIDI ticks.
    const std::string c4 = "note 60 start=0 dur=72 y=0 finger=1 string=2\n";
    const std::string d4 = "note 62 start=0 dur=72 y=0 finger=3 string=2\n";
    struct Case {
        const char* name;
        std::string song;
        Items expected;
    };
    // Times count from the track's start, 6 being the marker's delta: capo 12 gives 60+12 = 48
    // hex; 129 measures of 127*1920 ticks give 31455360+6; 20000*1920 gives 38400000+6; the gap
    // after the 486 note-off is held to 268435455, the most four bytes hold, giving 268435941;
    // start=-100 plays at 0, so the second note comes at 6+480 = 486.
    const Case cases[] = {
        {"a capo beyond the twelfth fret plays at the twelfth", "capo 2147483647\nmeasure 4/4\n" + c4,
         {"6 90 48 7F", "486 80 48 7F"}},
        {"a capo below the nut plays as none", "capo -2147483648\nmeasure 4/4\n" + c4,
         {"6 90 3C 7F", "486 80 3C 7F"}},
        {"129 measures of 127/1 between two notes",
         "measure 127/1\n" + c4 + Repeat("measure 127/1\n", 128) + "measure 127/1\n" + d4,
         {"6 90 3C 7F", "486 80 3C 7F", "31455366 90 3E 7F", "31455846 80 3E 7F"}},
        {"a measure of 20000/1", "measure 20000/1\n" + c4 + "measure 4/4\n" + d4,
         {"6 90 3C 7F", "486 80 3C 7F", "38400006 90 3E 7F", "38400486 80 3E 7F"}},
        {"two billion ticks into a measure of 8000000/1: the longest delta time there is",
         "measure 8000000/1\n" + c4 + "note 62 start=2000000000 dur=72 y=0 finger=3 string=2\n",
         {"6 90 3C 7F", "486 80 3C 7F", "268435941 90 3E 7F", "268436421 80 3E 7F"}},
        {"a note that starts before its measure starts at its downbeat",
         "measure 4/4\nnote 60 start=-100 dur=72 y=0 finger=1 string=2\n"
         "note 62 start=72 dur=72 y=0 finger=3 string=2\n",
         {"6 90 3C 7F", "486 80 3C 7F", "486 90 3E 7F", "966 80 3E 7F"}},
        {"a note of negative length ends where it starts",
         "measure 4/4\nnote 60 start=0 dur=-72 y=0 finger=1 string=2\n" + d4,
         {"6 90 3C 7F", "6 80 3C 7F", "6 90 3E 7F", "486 80 3E 7F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only note messages are compared, so markers and displays may change without breaking
        // these cases.
        EXPECT_EQ(NoteTimes(Compile(c.song).items), c.expected);
    }
}

TEST(Compiler, TooLongASongStillGetsItsWholeTrack)
{
    std::string song;
    for (int m = 0; m < 201; ++m) song += "measure 4/4\nnote 60 start=0 dur=72 y=0 finger=1 string=2\n";
    const Compiled c = Compile(song);
    // Result 2 for this length, yet the track still reaches the 201st measure's marker and its
    // end.
    EXPECT_EQ(c.nResult, 2);
    ASSERT_GE(c.items.size(), 2u);
    EXPECT_EQ(c.items[c.items.size() - 2], "1 marker 201");
    EXPECT_EQ(c.items.back(), "127 meta 2F");
    // 202 offsets for 201 measures, while the one-measure empty song has a single offset of 0.
    EXPECT_EQ(c.offsets.size(), 202u);
}

}  // namespace

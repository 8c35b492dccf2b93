// MIDI import: tracks and their choice, the meta events, quantisation, the guitar's range and
// six strings, and failures; then export-midi followed by import keeps every note.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "document/MirvantaDoc.h"
#include "exchange/MidiFile.h"
#include "exchange/MidiImport.h"
#include "playback/SongPlayer.h"
#include "song/Song.h"
#include "tests/document/SongBytes.h"
#include "tests/exchange/ImportedSong.h"
#include "tests/exchange/SmfBytes.h"
#include "tests/fingering/GeneratedSong.h"

namespace {

// song refers to the heap CSong, so the reference stays good when the struct is moved out of
// Import: moving pSong leaves the CSong where it is. pSong is declared first so it exists when
// song binds to it.
struct MidiImported {
    bool ok = false;
    std::unique_ptr<CSong> pSong = std::make_unique<CSong>();
    CSong& song = *pSong;
    int nTempo = kNewSongTempo;
    ImportReport report;
    std::string error;
};

MidiImported Import(const std::string& bytes, const std::vector<int>& tracks = {})
{
    MidiImported r;
    // Every failure message must carry "case.mid". With no tracks given, the import makes its own
    // choice; for Band it ends up with the guitar track's notes and program.
    r.ok = ImportMidiBytes(bytes, "case.mid", tracks, r.song, r.nTempo, r.report, r.error);
    return r;
}

using Timed = TimedNote;

std::vector<int> Pitches(const CSong& song)
{
    std::vector<int> out;
    // Pitches come out in onset order, since TimedNotes sorts.
    for (const Timed& t : TimedNotes(song)) out.push_back(std::get<2>(t));
    return out;
}

constexpr int kQ = 480;  // ticks a quarter in the files written here

// A format 1 file: a conductor track with tempo 90, 3/4 and two flats but no notes; a piano on
// channel 0 with six quarters at 36, 48, 60, 72, 36, 48; a guitar (program 24) on channel 1 with
// E2 held three beats and E4 on beat two; two notes on channel 9, the General MIDI drum channel.
std::string Band()
{
    SmfBytes smf(1, kQ);
    SmfBytes::Track& conductor = smf.AddTrack();
    conductor.Tempo(90);
    conductor.Time(3, 2);
    conductor.Key(-2);
    SmfBytes::Track& piano = smf.AddTrack();
    piano.Name("Piano");
    piano.Program(0, 0);
    for (int i = 0; i < 6; ++i) piano.Note(i * kQ, kQ, 36 + 12 * (i % 4));
    SmfBytes::Track& guitar = smf.AddTrack();
    guitar.Name("Nylon");
    guitar.Program(1, 24);
    guitar.Note(0, 3 * kQ, 40, 1);
    guitar.Note(kQ, kQ, 64, 1);
    SmfBytes::Track& drums = smf.AddTrack();
    drums.Note(0, kQ, 36, 9);
    drums.Note(kQ, kQ, 38, 9);
    return smf.Bytes();
}

TEST(MidiImport, TracksAreListedAndTheGuitarChosen)
{
    const std::string bytes = Band();
    SmfFile file;
    std::string error;
    ASSERT_TRUE(ReadSmf(bytes, file, error)) << error;
    const auto tracks = MidiTracksOf(file);
    // Listed channels count from one: channel 0 shows as 1 and channel 1 as 2. Track indices are
    // the file's own, so the guitar is track 2.
    ASSERT_EQ(tracks.size(), 2u) << "the conductor has no notes and the drums are left out";
    EXPECT_EQ(std::tie(tracks[0].strName, tracks[0].nProgram, tracks[0].nChannel, tracks[0].nNotes, tracks[0].nLowest,
                       tracks[0].nHighest),
              std::make_tuple(std::string("Piano"), 0, 1, 6, 36, 72));
    EXPECT_EQ(std::tie(tracks[1].strName, tracks[1].nProgram, tracks[1].nChannel, tracks[1].nNotes),
              std::make_tuple(std::string("Nylon"), 24, 2, 2));
    EXPECT_EQ(DefaultMidiTracks(tracks), std::vector<int>{2});

    const MidiImported r = Import(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.nTempo, 90);
    const Measure* m = r.song.m_pFirstMeasure;
    EXPECT_EQ(std::make_tuple(m->nBeats, m->nBeatUnit, m->nKeyType, m->nKeyCount), std::make_tuple(3, 4, -1, 2));
    // The song counts 72 ticks a quarter: 3 * 480 becomes 216 and 480 becomes 72.
    EXPECT_EQ(TimedNotes(r.song), (std::vector<Timed>{{0, 216, 40}, {72, 72, 64}}));
    EXPECT_EQ(r.song.m_nProgram, 24);
    EXPECT_EQ(r.report.CountOf(ImportIssue::kDrums), 2);
    EXPECT_EQ(r.report.strPart, "Nylon");

    const MidiImported both = Import(bytes, {1, 2});
    ASSERT_TRUE(both.ok) << both.error;
    // With both tracks, 6 piano notes and 2 guitar notes arrive.
    EXPECT_EQ(both.report.nNotes, 8);
    EXPECT_EQ(both.song.m_nProgram, 24) << "the chosen music plays on the guitar";
    // The piano's two 36s lie below what the import keeps, and each moves up an octave.
    EXPECT_EQ(both.report.CountOf(ImportIssue::kOutOfRange), 2) << "36 moves up an octave, twice";
}

TEST(MidiImport, WithoutAGuitarTheTrackAGuitarCanPlayMostly)
{
    SmfBytes smf(0, kQ);
    SmfBytes::Track& t = smf.AddTrack();
    for (int i = 0; i < 8; ++i) t.Note(i * kQ, kQ, 90, 0);  // too high for a guitar
    // The report's 4 notes show that the default took channel 2's four notes at 50 alone and none
    // of the 90s.
    for (int i = 0; i < 4; ++i) t.Note(i * kQ, kQ, 50, 2);
    SmfFile file;
    std::string error;
    ASSERT_TRUE(ReadSmf(smf.Bytes(), file, error)) << error;
    const auto tracks = MidiTracksOf(file);
    ASSERT_EQ(tracks.size(), 2u) << "a type 0 file lists its channels";
    EXPECT_EQ(DefaultMidiTracks(tracks), std::vector<int>{2});
    const MidiImported r = Import(smf.Bytes());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.nTempo, kNewSongTempo) << "no tempo given";
    EXPECT_EQ(std::make_tuple(r.song.m_pFirstMeasure->nBeats, r.song.m_pFirstMeasure->nKeyCount), std::make_tuple(4, 0));
    EXPECT_EQ(r.report.nNotes, 4);
}

TEST(MidiImport, NotesFittedToTheSongAndTheGuitar)
{
    // Each case builds a one-track format 0 file at the given resolution and imports it with the
    // default track choice.
    auto one = [](int nTicksPerQuarter, auto&& fill) {
        SmfBytes smf(0, nTicksPerQuarter);
        fill(smf.AddTrack());
        return Import(smf.Bytes());
    };
    struct Case {
        const char* why;
        MidiImported r;
        std::vector<Timed> notes;
        ImportIssue issue;
        int nCount;
    } cases[] = {
        {"a played note a little late lands on the nearest tick", one(96, [](auto& t) { t.Note(97, 95, 52); }),
         {{73, 71, 52}}, ImportIssue::kRounded, 1},
        {"exact values move nothing", one(kQ, [](auto& t) { t.Note(kQ / 3, kQ / 3, 52); }), {{24, 24, 52}}, ImportIssue::kRounded, 0},
        {"too low and too high move by octaves", one(kQ, [](auto& t) { t.Note(0, kQ, 30); t.Note(kQ, kQ, 100); }),
         {{0, 72, 42}, {72, 72, 76}}, ImportIssue::kOutOfRange, 2},
        {"overlapping notes of one pitch become one", one(kQ, [](auto& t) { t.Note(0, 2 * kQ, 60); t.Note(kQ, 2 * kQ, 60); }),
         {{0, 216, 60}}, ImportIssue::kOverlapMerged, 1},
        {"eight at once: the inner voices go", one(kQ, [](auto& t) { for (int k : {40, 45, 50, 55, 59, 64, 67, 72}) t.Note(0, kQ, k); }),
         {{0, 72, 40}, {0, 72, 45}, {0, 72, 50}, {0, 72, 55}, {0, 72, 59}, {0, 72, 72}}, ImportIssue::kCrowded, 2},
        {"a held bass counts among the six", one(kQ, [](auto& t) {
             // The held bass lasts four quarters (288 ticks), so at beat two it sounds with six
             // more notes, seven in all; only 67 goes.
             t.Note(0, 4 * kQ, 40);
             for (int k : {52, 55, 59, 64, 67, 71}) t.Note(kQ, kQ, k);
         }),
         {{0, 288, 40}, {72, 72, 52}, {72, 72, 55}, {72, 72, 59}, {72, 72, 64}, {72, 72, 71}}, ImportIssue::kCrowded, 1},
        {"a note longer than the song holds keeps what it can", one(kQ, [](auto& t) { t.Note(0, kQ, 52); t.Note(kQ, 1000 * kQ, 55); }),
         {{0, 72, 52}, {72, 32767, 55}}, ImportIssue::kRounded, 0},
    };
    // First case: onset 97 at 96 a quarter is 72.75 ticks, rounded to 73; the end at 192 is
    // exactly 144, so the length is 71. Third: 30 rises one octave to 42 and 100 falls two to 76.
    // Fourth: the two 60s span 0 to 1440 and merge into 216 ticks. Fifth: the outer six stay, and
    // 64 and 67 go. Last: the length stops at 32767 without counting as rounded.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.r.ok) << c.why << ": " << c.r.error;
        EXPECT_EQ(TimedNotes(c.r.song), c.notes) << c.why;
        EXPECT_EQ(c.r.report.CountOf(c.issue), c.nCount) << c.why;
    }
    // Only the rounded case moved a note, so its report has a largest move above zero and its text
    // gives that move in milliseconds.
    EXPECT_GT(cases[0].r.report.nLargestMoveMs, 0);
    EXPECT_NE(cases[0].r.report.Text().find("ミリ秒"), std::string::npos) << cases[0].r.report.Text();
}

TEST(MidiImport, BadFilesNameTheFileAndWhatIsWrong)
{
    SmfBytes good(0, kQ);
    good.AddTrack().Note(0, kQ, 52);
    const std::string bytes = good.Bytes();
    std::string format2 = bytes, smpte = bytes;
    // Byte 9 is the low byte of the header's format word, so this makes the file format 2.
    format2[9] = 2;
    // Byte 12 is the high byte of the division word; its top bit set selects SMPTE timing instead
    // of ticks per quarter.
    smpte[12] = static_cast<char>(0xE7);
    SmfBytes drumsOnly(0, kQ);
    drumsOnly.AddTrack().Note(0, kQ, 36, 9);
    struct Case {
        const char* why;
        std::string bytes;
        std::vector<int> tracks;
        std::string says;
    } cases[] = {
        {"no MIDI file", "RIFF....", {}, "Standard MIDI File"},
        {"a header cut short", bytes.substr(0, 10), {}, "Standard MIDI File"},
        {"type 2", format2, {}, "形式 2"},
        {"SMPTE time", smpte, {}, "SMPTE"},
        {"drums only", drumsOnly.Bytes(), {}, "音符がありません"},
        {"a track that is not there", bytes, {3}, "トラック 3"},
    };
    for (const Case& c : cases) {
        const MidiImported r = Import(c.bytes, c.tracks);
        EXPECT_FALSE(r.ok) << c.why;
        // Each bad input must fail and name both the file and the cause.
        EXPECT_NE(r.error.find("case.mid"), std::string::npos) << c.why << ": " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.why << ": " << r.error;
    }
    // A track cut in the middle of an event keeps the notes before the cut.
    const MidiImported cut = Import(bytes.substr(0, bytes.size() - 6));
    ASSERT_TRUE(cut.ok) << cut.error;
    EXPECT_EQ(Pitches(cut.song), std::vector<int>{52});
}

// A pitch sounding twice at once is one key held in MIDI: such a song cannot come back.
void DropUnisonOverlaps(CMirvantaDoc& doc)
{
    // Measures are walked in order, with at as each measure's absolute start, so a note held over
    // the bar line still blocks a unison in the next measure.
    std::map<int, long long> endOf;  // by pitch, of the notes kept
    long long at = 0;
    for (Measure* m = doc.m_pFirstMeasure; m; at += MeasureLength(m), m = m->pNext) {
        std::vector<Note*> notes;
        for (Note* n = m->pFirstNote; n; n = n->pNext) notes.push_back(n);
        // stable_sort keeps list order among notes that start together, so the first of two equal
        // onsets is the one kept.
        std::stable_sort(notes.begin(), notes.end(), [](const Note* a, const Note* b) { return a->nStart < b->nStart; });
        // The list is emptied and rebuilt from the sorted vector: kept notes get their links
        // cleared before AppendNote, and dropped ones are deleted here.
        m->pFirstNote = m->pLastNote = nullptr;
        for (Note* n : notes) {
            const auto it = endOf.find(n->nPitch);
            // A note starting exactly where the last kept note of its pitch ends is kept; only a
            // real overlap drops it.
            if (it != endOf.end() && it->second > at + n->nStart) {
                delete n;
                continue;
            }
            endOf[n->nPitch] = at + n->nStart + n->nDuration;
            n->pPrev = n->pNext = nullptr;
            AppendNote(m, n);
        }
    }
}

// export-midi through the tool, then import: the same onsets, lengths and pitches.
class MidiRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps the directories of parallel runs apart; TearDown removes the whole
        // directory.
        m_dir = std::filesystem::temp_directory_path() / ("mirvanta-midi-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The tool's MIDI file of a song file (or --sample), imported.
    MidiImported ThroughMidi(const std::string& song)
    {
        const std::string mid = (m_dir / "song.mid").string();
        // Paths are single-quoted for the shell. A nonzero exit fails the check, but the import is
        // still tried.
        const std::string command = "'" MIRVANTA_TOOL "' export-midi '" + song + "' '" + mid + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        MidiImported r;
        r.ok = ImportMidiFile(mid, {}, r.song, r.nTempo, r.report, r.error);
        return r;
    }

    std::filesystem::path m_dir;
};

TEST_F(MidiRoundTrip, SampleAndGeneratedSongsKeepEveryNote)
{
    CMirvantaDoc sample;
    const Bytes bytes = SampleBytes();
    ASSERT_TRUE(sample.LoadSongBytes(bytes.data(), bytes.size()));
    const MidiImported back = ThroughMidi("--sample");
    ASSERT_TRUE(back.ok) << back.error;
    // The tool's sample must come back with the same onsets, lengths and pitches, and with its
    // tempo.
    EXPECT_EQ(TimedNotes(back.song), TimedNotes(sample));
    EXPECT_EQ(back.nTempo, sample.Tempo());
    for (int seed = 1; seed <= 100; ++seed) {
        CMirvantaDoc doc;
        GenerateSong(doc, static_cast<unsigned>(seed), 2 + seed % 7, 4 + seed % 9);
        // The import merges overlapping unisons, so they are dropped first or the note lists could
        // not match.
        DropUnisonOverlaps(doc);
        const std::string path = (m_dir / "generated.mvn").string();
        // Each seed overwrites the same file in the temporary directory.
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        const MidiImported r = ThroughMidi(path);
        ASSERT_TRUE(r.ok) << seed << ": " << r.error;
        EXPECT_EQ(TimedNotes(r.song), TimedNotes(doc)) << "seed " << seed;
        // The first failing seed stops the loop, so the output shows one case.
        if (HasFailure()) break;
    }
}

}  // namespace

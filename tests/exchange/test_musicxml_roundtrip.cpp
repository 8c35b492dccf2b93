// Export then import: the sample song and generated songs come back with the same notes, settings
// and fixed marks, every note's row and accidental give its pitch through the editor's rule, and
// the exported scores are valid MusicXML 4.0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

#include <pugixml.hpp>

#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MusicXmlExport.h"
#include "exchange/MusicXmlImport.h"
#include "exchange/StaffSpelling.h"
#include "playback/SongPlayer.h"
#include "tests/document/SongBytes.h"
#include "tests/fingering/GeneratedSong.h"

namespace {

namespace fs = std::filesystem;

// What must survive: per note its measure, start, length, pitch and fixed marks, with each of its
// groups named by the group's earliest note (group values may be numbered afresh).
using NoteId = std::tuple<int, int, int, int>;
using NoteFacts = std::tuple<NoteId, int, int, int, int, int, NoteId, NoteId>;

// Builds one sorted tuple per note, so two songs compare equal whatever order their notes are
// stored in. Groups are compared by name rather than by group value: a slur or slide group is
// named by the smallest NoteId among its notes. A negative GroupKey counts as no group.
std::vector<NoteFacts> Facts(const CSong& song)
{
    // Stands for "no group" in a note's slur or slide slot, and cannot clash with a real note's
    // identity.
    const NoteId kNone{-1, -1, -1, -1};
    std::map<int, NoteId> slurNames, slideNames;
    // A note's identity is its measure number, start, duration and pitch, compared as a tuple in
    // that order.
    auto id = [](const Measure* m, const Note* n) { return NoteId{m->nNumber, n->nStart, n->nDuration, n->nPitch}; };
    // First pass: for each group key, keep the lexicographically smallest NoteId seen. For
    // example, notes (1,0,12,60) and (1,12,12,62) both in slur key 3 give key 3 the name
    // (1,0,12,60), whichever comes first in the list.
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            for (auto [names, key] : {std::pair{&slurNames, GroupKey(m, n->chSlurGroup)},
                                      std::pair{&slideNames, GroupKey(m, n->chSlideGroup)}})
                if (key >= 0 && (!names->count(key) || id(m, n) < names->at(key))) (*names)[key] = id(m, n);
    // Second pass: every note is emitted, with its groups replaced by the names found above.
    std::vector<NoteFacts> out;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            const int nSlur = GroupKey(m, n->chSlurGroup), nSlide = GroupKey(m, n->chSlideGroup);
            // Only the user-fixed string, finger and position are kept here, along with harmonic
            // and staccato. Computed fingering is compared separately by Computed.
            out.emplace_back(id(m, n), n->nUserString, n->nUserFinger, n->nPosition, n->nHarmonic, n->chStaccato,
                             nSlur < 0 ? kNone : slurNames[nSlur], nSlide < 0 ? kNone : slideNames[nSlide]);
        }
    // Sorting removes any dependence on note order within a measure, so equal note sets give equal
    // vectors.
    std::sort(out.begin(), out.end());
    return out;
}

// The first fact that differs, readably.
std::string FirstDifference(const std::vector<NoteFacts>& a, const std::vector<NoteFacts>& b)
{
    // Formats one fact. Each group is shown only by the start of its naming note, to keep the
    // message short.
    auto show = [](const NoteFacts& f) {
        auto [nid, s, fi, pos, h, st, slur, slide] = f;
        auto [m, start, dur, p] = nid;
        return "measure " + std::to_string(m) + " start " + std::to_string(start) + " dur " + std::to_string(dur) +
               " pitch " + std::to_string(p) + " string " + std::to_string(s) + " finger " + std::to_string(fi) +
               " pos " + std::to_string(pos) + " harm " + std::to_string(h) + " stacc " + std::to_string(st) +
               " slur@" + std::to_string(std::get<1>(slur)) + " slide@" + std::to_string(std::get<1>(slide));
    };
    // Walks up to the shorter length. If every shared entry matches, the vectors can only differ
    // in length, so the counts are reported.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "before: " + show(a[i]) + "\nafter:  " + show(b[i]);
    return "note counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// One entry per measure, in measure order: beats, beat unit, key type and key count.
std::vector<std::tuple<int, int, int, int>> Signatures(const CSong& song)
{
    std::vector<std::tuple<int, int, int, int>> out;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        out.emplace_back(m->nBeats, m->nBeatUnit, m->nKeyType, m->nKeyCount);
    return out;
}

// Exports the fingered document, imports the text into a fresh document.
void RoundTrip(CMirvantaDoc& doc, CMirvantaDoc& back, const fs::path& keep)
{
    // The document is compiled before export; the .mxl test does the same before
    // ExportMusicXmlFile.
    doc.CompileSong();
    const std::string text = ExportMusicXml(doc, doc.Transport().Player().Tempo(), keep.stem().string());
    // The text is also written under the test directory, so ExpectValid can check it with xmllint
    // and tests can parse it afterwards.
    std::ofstream(keep) << text;
    CSong song;
    int nTempo = 0;
    ImportReport report;
    std::string error;
    // ASSERT_TRUE in a void helper only returns from RoundTrip. The caller goes on with an empty
    // back document, and the failure is still recorded.
    ASSERT_TRUE(ImportMusicXmlBytes(text, keep.string(), ImportOptions{}, song, nTempo, report, error)) << error;
    // The imported song and its tempo become the contents of back.
    TakeImportedSong(back, song, nTempo);
}

void ExpectSameSong(const CMirvantaDoc& a, const CMirvantaDoc& b, const std::string& what)
{
    // All six tuning entries must match, element by element.
    EXPECT_TRUE(std::equal(a.m_nTuning, a.m_nTuning + 6, b.m_nTuning)) << what;
    EXPECT_EQ(a.m_nCapo, b.m_nCapo) << what;
    EXPECT_EQ(a.m_nProgram, b.m_nProgram) << what;
    EXPECT_EQ(a.Transport().Player().Tempo(), b.Transport().Player().Tempo()) << what;
    const auto sa = Signatures(a), sb = Signatures(b);
    // The imported song may hold more measures than the original, but never fewer. This check also
    // keeps the std::equal below from reading past the end of sb.
    ASSERT_LE(sa.size(), sb.size()) << what;
    // Only the original's measures are compared, as a prefix of the imported ones.
    EXPECT_TRUE(std::equal(sa.begin(), sa.end(), sb.begin())) << what << ": signatures differ";
    const auto fa = Facts(a), fb = Facts(b);
    EXPECT_TRUE(fa == fb) << what << "\n" << FirstDifference(fa, fb);
}

// Every imported note's row and accidental give back its pitch through the editor's rule.
void ExpectPitchRuleHolds(CMirvantaDoc& doc, const std::string& what)
{
    // Pitches are collected measure by measure before and after RecomputePitches, in the same
    // traversal order. Any note whose row and accidental do not give back its stored pitch shows
    // up as a difference.
    std::vector<int> before, after;
    for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext) {
        for (const Note* n = m->pFirstNote; n; n = n->pNext) before.push_back(n->nPitch);
        // The measure is made current before recomputing, so each measure is recomputed in turn.
        doc.SetCurrentMeasure(m);
        doc.RecomputePitches();
        for (const Note* n = m->pFirstNote; n; n = n->pNext) after.push_back(n->nPitch);
    }
    EXPECT_EQ(before, after) << what;
}

class MusicXmlRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory name includes the process id, so test processes running at once write to
        // separate directories.
        m_dir = fs::temp_directory_path() / ("mirvanta-musicxml-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    // Removes every score and the xmllint log written during the test.
    void TearDown() override { fs::remove_all(m_dir); }

    // xmllint over every score written, at once.
    void ExpectValid()
    {
        // --nonet keeps xmllint from fetching anything over the network. Every file then found in
        // the directory is appended to this one command.
        std::string command = "xmllint --noout --nonet --schema '" MIRVANTA_TEST_DATA_DIR "/musicxml-4.0/musicxml.xsd'";
        for (const fs::directory_entry& e : fs::directory_iterator(m_dir)) command += " '" + e.path().string() + "'";
        // xmllint's messages go to a log file, which is read back to build the failure message.
        command += " 2>'" + (m_dir / "xmllint.log").string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream log(m_dir / "xmllint.log");
        std::string line, failures;
        // Lines reporting success contain " validates". Every other line is kept as the
        // explanation shown if the exit status is nonzero.
        while (std::getline(log, line))
            if (line.find(" validates") == std::string::npos) failures += line + "\n";
        EXPECT_EQ(status, 0) << failures;
    }

    fs::path m_dir;
};

TEST_F(MusicXmlRoundTrip, StaffRowsAreTheNaturalsDownFromB5)
{
    // Black keys by pitch class, with C at index 0.
    constexpr bool kBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    std::vector<int> naturals;
    // Walks down from pitch 83 and keeps only naturals until there are as many as kRowPitch has
    // rows. This gives 83, 81, 79, 77, 76, 74, 72, 71 and so on, which kRowPitch must match
    // exactly.
    for (int p = 83; naturals.size() < kRowPitch.size(); --p)
        if (!kBlack[p % 12]) naturals.push_back(p);
    EXPECT_TRUE(std::equal(kRowPitch.begin(), kRowPitch.end(), naturals.begin(), naturals.end()));
}

TEST_F(MusicXmlRoundTrip, SampleSong)
{
    CMirvantaDoc doc, back;
    const Bytes bytes = SampleBytes();
    ASSERT_TRUE(doc.LoadSongBytes(bytes.data(), bytes.size()));
    RoundTrip(doc, back, m_dir / "sample.musicxml");
    ExpectSameSong(doc, back, "sample");
    ExpectPitchRuleHolds(back, "sample");
    // The sample's rows and accidentals are the editor's own: the import spells as the file does.
    std::vector<std::pair<int, int>> rowsA, rowsB;
    for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) rowsA.emplace_back(n->nStaffY, n->nPitch);
    for (const Measure* m = back.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext) rowsB.emplace_back(n->nStaffY, n->nPitch);
    std::sort(rowsA.begin(), rowsA.end());
    std::sort(rowsB.begin(), rowsB.end());
    EXPECT_EQ(rowsA, rowsB);
    ExpectValid();
}

TEST_F(MusicXmlRoundTrip, SampleSongThroughAnMxlFile)
{
    CMirvantaDoc doc;
    const Bytes bytes = SampleBytes();
    ASSERT_TRUE(doc.LoadSongBytes(bytes.data(), bytes.size()));
    doc.CompileSong();
    const fs::path mxl = m_dir / "sample.mxl";
    std::string error;
    // The export writes the .mxl file itself, and the import reads it back from disk rather than
    // from a string.
    ASSERT_TRUE(ExportMusicXmlFile(doc, doc.Transport().Player().Tempo(), mxl.string(), error)) << error;
    CSong song;
    int nTempo = 0;
    ImportReport report;
    ASSERT_TRUE(ImportMusicXmlFile(mxl.string(), ImportOptions{}, song, nTempo, report, error)) << error;
    CMirvantaDoc back;
    TakeImportedSong(back, song, nTempo);
    ExpectSameSong(doc, back, "sample.mxl");
    fs::remove(mxl);
}

// Generated songs with their marks made as a user makes them: groups through the editor's link
// operation, so that each links notes that touch.
void LinkTouchingNotes(CMirvantaDoc& doc, unsigned nSeed)
{
    // Clears all existing groups first, so the only links are those made below through LinkNotes.
    for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (Note* n = m->pFirstNote; n; n = n->pNext) n->chSlurGroup = n->chSlideGroup = 0;
    std::mt19937 rng(nSeed);
    for (Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
        for (Note* a = m->pFirstNote; a; a = a->pNext) {
            // About one note in four tries to start a link, since only a draw divisible by 4
            // continues.
            if (rng() % 4) continue;
            const int nEnd = a->nStart + a->nDuration;
            // A note ending exactly at its measure's end looks for a partner at start 0 of the
            // next measure. Otherwise it looks at its own end time in the same measure. For
            // example, with measure length 48, a note at 36 lasting 12 looks in the next measure.
            // After the last measure pIn is null, so no link is made.
            Measure* pIn = nEnd == MeasureLength(m) ? m->pNext : m;
            const int nAt = pIn == m ? nEnd : 0;
            for (Note* b = pIn ? pIn->pFirstNote : nullptr; b; b = b->pNext)
                if (b->nStart == nAt && b != a) {
                    doc.SetCurrentMeasure(m);
                    // A second draw picks slur or slide. The break links only the first touching
                    // note in list order.
                    doc.LinkNotes(a, b, rng() % 2 ? LinkKind::Slur : LinkKind::Slide);
                    break;
                }
        }
    Note* first = doc.m_pFirstMeasure->pFirstNote;
    // Seeds divisible by 3 turn the first note into a harmonic at 12, with its pitch set to
    // m_nTuning[5] plus 12. Seeds divisible by 5 also mark it staccato.
    if (first && nSeed % 3 == 0) first->nHarmonic = 12, first->nPitch = doc.m_nTuning[5] + 12;
    if (first && nSeed % 5 == 0) first->chStaccato = 1;
}

TEST_F(MusicXmlRoundTrip, HundredGeneratedSongs)
{
    for (int seed = 1; seed <= 100; ++seed) {
        CMirvantaDoc doc, back;
        GenerateSong(doc, static_cast<unsigned>(seed), 2 + seed % 7, 4 + seed % 9, seed % 2 == 0);
        // Odd seeds get a key signature: seeds of the form 4k+1 get key type -1, and seeds of the
        // form 4k+3 get key type 1, each with count seed % 8. For example, seed 5 gives -1 and 5,
        // and seed 7 gives 1 and 7. Even seeds keep the generated key.
        if (seed % 4 == 1) doc.m_pFirstMeasure->nKeyType = -1, doc.m_pFirstMeasure->nKeyCount = seed % 8;
        if (seed % 4 == 3) doc.m_pFirstMeasure->nKeyType = 1, doc.m_pFirstMeasure->nKeyCount = seed % 8;
        if (seed % 6 == 0) doc.m_nCapo = 2;
        // Tempos run from 41 to 140, a different one for each seed.
        doc.Transport().Player().SetTempo(40 + seed);
        LinkTouchingNotes(doc, static_cast<unsigned>(seed));
        const std::string what = "seed " + std::to_string(seed);
        RoundTrip(doc, back, m_dir / ("generated-" + std::to_string(seed) + ".musicxml"));
        ExpectSameSong(doc, back, what);
        ExpectPitchRuleHolds(back, what);
        // Stops at the first failing seed. The scores written so far are still validated after the
        // loop.
        if (HasFailure()) break;
    }
    ExpectValid();
}

// The computed fingering of every note, in the order Facts sorts notes.
std::vector<std::tuple<NoteId, int, int, int>> Computed(const CSong& song)
{
    // Computed string, fret and finger, keyed by the same NoteId and sorted the same way as Facts.
    std::vector<std::tuple<NoteId, int, int, int>> out;
    for (const Measure* m = song.m_pFirstMeasure; m; m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            out.emplace_back(NoteId{m->nNumber, n->nStart, n->nDuration, n->nPitch}, n->nString, n->nFret, n->nFinger);
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(MusicXmlRoundTrip, ImportedScoresComeBackAsTheyCameIn)
{
    // Two voices doubling a pitch, a note of a 32nd triplet, fingers on both staves, a TAB staff.
    const std::string kOwn = R"(<score-partwise version="4.0"><part-list><score-part id="P1"><part-name>Guitar</part-name>
      </score-part></part-list><part id="P1"><measure number="1"><attributes><divisions>24</divisions>
      <time><beats>3</beats><beat-type>4</beat-type></time><staves>2</staves>
      <clef number="1"><sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change></clef>
      <clef number="2"><sign>TAB</sign><line>5</line></clef></attributes>
      <note><pitch><step>E</step><octave>3</octave></pitch><duration>4</duration><voice>1</voice><staff>1</staff>
        <notations><technical><fingering>3</fingering></technical></notations></note>
      <note><pitch><step>G</step><octave>3</octave></pitch><duration>44</duration><voice>1</voice><staff>1</staff></note>
      <note><pitch><step>B</step><octave>3</octave></pitch><duration>24</duration><voice>1</voice><staff>1</staff>
        <notations><technical><string>3</string><fingering>4</fingering></technical></notations></note>
      <backup><duration>72</duration></backup>
      <note><pitch><step>E</step><octave>3</octave></pitch><duration>72</duration><voice>2</voice><staff>1</staff></note>
      <note><chord/><pitch><step>E</step><octave>2</octave></pitch><duration>72</duration><voice>2</voice><staff>1</staff></note>
      <backup><duration>72</duration></backup>
      <note><pitch><step>E</step><octave>3</octave></pitch><duration>72</duration><voice>5</voice><staff>2</staff>
        <notations><technical><string>4</string><fret>2</fret></technical></notations></note>
      </measure></part></score-partwise>)";
    // The inline score is checked together with three scores read from the test data directories.
    std::vector<std::pair<std::string, std::string>> scores = {{"own", kOwn}};
    for (const char* path : {MIRVANTA_TEST_DATA_DIR "/../../docs/examples/arpeggio-study.musicxml",
                             MIRVANTA_TEST_DATA_DIR "/../fuzz/corpus/musicxml/voices-ties-marks.musicxml",
                             MIRVANTA_TEST_DATA_DIR "/../fuzz/corpus/musicxml/timewise-transposed.xml"}) {
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        scores.emplace_back(path, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    for (const auto& [name, text] : scores) {
        CSong song;
        // The tempo starts at kNewSongTempo rather than zero before the import.
        int nTempo = kNewSongTempo;
        ImportReport report;
        std::string error;
        ASSERT_TRUE(ImportMusicXmlBytes(text, name, ImportOptions{}, song, nTempo, report, error)) << error;
        CMirvantaDoc first, second;
        TakeImportedSong(first, song, nTempo);
        // Every score reuses the same file name, each overwriting the last; this test does not
        // validate them.
        RoundTrip(first, second, m_dir / "again.musicxml");
        second.CompileSong();
        ExpectSameSong(first, second, name);
        // Besides the fixed marks, the fingering computed after a second export and import must
        // equal the first.
        EXPECT_EQ(Computed(first), Computed(second)) << name;
    }
}

TEST_F(MusicXmlRoundTrip, VoicesStayWithinFourAStaff)
{
    // Six lines entering one after another and ringing on, then chords of unequal lengths at once.
    CMirvantaDoc doc, back;
    doc.ResetToNewSong();
    // A new song plus one appended measure; the code below uses the first two measures.
    doc.AppendMeasure();
    auto add = [&](Measure* m, int nPitch, int nStart, int nDuration) {
        auto* n = new Note{};
        n->nPitch = nPitch, n->nStart = nStart, n->nDuration = nDuration;
        AppendNote(m, n);
    };
    Measure* m1 = doc.m_pFirstMeasure;
    // Six notes enter 18 apart at 0, 18, …, 90, with lengths 288 down to 198, so every one ends at
    // 288 and they all ring together.
    for (int k = 0; k < 6; ++k) add(m1, 40 + 5 * k, 18 * k, 288 - 18 * k);
    Measure* m2 = m1->pNext;
    // Six notes all start at 0 and end at 36, 72, …, 216. Five more notes 36 long start at 72
    // through 144 and overlap them.
    for (int k = 0; k < 6; ++k) add(m2, 45 + 4 * k, 0, 36 * (k + 1));
    for (int k = 0; k < 5; ++k) add(m2, 48 + 4 * k, 72 + 18 * k, 36);
    RoundTrip(doc, back, m_dir / "voices.musicxml");
    ExpectSameSong(doc, back, "six lines");
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file((m_dir / "voices.musicxml").c_str()));
    int nNotes = 0;
    // Every voice written in the export is checked. Staff 1 must use voices 1 to 4. Any other
    // staff value, including 0 when no staff element is present, must use voices 5 to 8.
    for (pugi::xpath_node v : xml.select_nodes("//note/voice")) {
        const int nVoice = v.node().text().as_int();
        const int nStaff = v.node().parent().child("staff").text().as_int();
        EXPECT_TRUE(nStaff == 1 ? nVoice >= 1 && nVoice <= 4 : nVoice >= 5 && nVoice <= 8) << "staff " << nStaff << " voice " << nVoice;
        ++nNotes;
    }
    // The song holds 6 + 6 + 5 = 17 notes, so this requires more than 17 note elements that carry
    // a voice.
    EXPECT_GT(nNotes, 17);
    ExpectValid();
}

}  // namespace

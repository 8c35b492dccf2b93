// MusicXML in the running program: File → import with its dialogs and report, a score on the
// command line, a bad score that leaves the song alone, and File → export.
#include <filesystem>
#include <fstream>

#include "exchange/MusicXmlExport.h"
#include "res/Ids.h"
#include "res/Texts.h"
#include "tests/app/AppFixture.h"
#include "tests/document/SongBytes.h"
#include "tests/exchange/ScoreText.h"
#include "tests/exchange/SmfBytes.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kOneNote[] = "measure 4/4\nnote 60 start=0 dur=72 y=130\n";

// Fixture for the window tests: each test gets a fresh folder from FreshTestFolder, made after
// AppTest::SetUp so the base set-up runs first, and every score or MIDI file the test writes goes
// into it.
class MusicXmlWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_dir = FreshTestFolder();
    }
    // Joins a bare file name onto the test folder, so paths differ between tests and earlier runs
    // cannot leave a file in the way.
    std::string PathOf(const char* name) const { return (m_dir / name).string(); }
    // The sample song exported with its fingering, as a score file; m_sample keeps what it holds.
    std::string SampleScore()
    {
        CMirvantaDoc doc;
        const Bytes bytes = SampleBytes();
        EXPECT_TRUE(doc.LoadSongBytes(bytes.data(), bytes.size()));
        doc.CompileSong();
        std::string error;
        const std::string path = PathOf("sample.musicxml");
        // A failed export prints the exporter's error but the test goes on, so the counts below
        // still come from the same document.
        EXPECT_TRUE(ExportMusicXmlFile(doc, doc.Transport().Player().Tempo(), path, error)) << error;
        // The counts are taken from the document that was just exported, so the import tests
        // compare the imported song against exactly what the file holds.
        m_nSampleNotes = doc.CountAllNotes();
        m_nSampleMeasures = doc.CountMeasures();
        m_nSampleStrings = UserStrings(doc);
        return path;
    }
    // Counts notes whose nUserString is not -1, walking every measure and every note; an import
    // without fingering should give 0.
    static int UserStrings(const CMirvantaDoc& doc)
    {
        int n = 0;
        for (const Measure* m = doc.m_pFirstMeasure; m; m = m->pNext)
            for (const Note* note = m->pFirstNote; note; note = note->pNext) n += note->nUserString != -1;
        return n;
    }

    // Filled only by SampleScore and zero until it runs.
    int m_nSampleNotes = 0, m_nSampleMeasures = 0, m_nSampleStrings = 0;
    fs::path m_dir;
};

TEST_F(MusicXmlWindowTest, ImportFromTheFileMenuAsksForTheFingeringAndReports)
{
    ASSERT_TRUE(Start());
    const std::string score = SampleScore();
    // Without a click the import keeps the fingering, so one click on IDC_XML_FINGERING turns it
    // off; bFingering names the outcome the round expects.
    for (bool bFingering : {true, false}) {
        // Clears the previous round's answers and records, so the size checks of 1 hold in the
        // second round too.
        uitest::Reset();
        uitest::QueueFileDialogAnswer(CString(score.c_str()));
        uitest::DialogScript script;
        if (!bFingering) script.Click(IDC_XML_FINGERING);
        uitest::QueueDialogScript(script.Click(IDOK));
        uitest::QueueMessageBoxAnswer(IDOK);  // the report
        Command(ID_FILE_IMPORT_XML);
        ASSERT_EQ(uitest::ShownDialogs().size(), 1u);
        EXPECT_EQ(uitest::ShownDialogs()[0].strClass, CString("CXmlImportDialog"));
        EXPECT_EQ(uitest::ShownDialogs()[0].texts.at(IDC_XML_FINGERING), CString(txtXmlImportFingering.Get()));
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        const CString& report = uitest::ShownMessageBoxes()[0].strText;
        // The report must state the imported note count as a number.
        EXPECT_NE(report.Find(std::to_string(m_nSampleNotes).c_str()), -1) << report.c_str();
        EXPECT_EQ(Doc()->CountAllNotes(), m_nSampleNotes);
        EXPECT_EQ(Doc()->CountMeasures(), m_nSampleMeasures);
        // Guards the next check: with no fixed strings in the sample, both rounds would pass with
        // 0.
        ASSERT_GT(m_nSampleStrings, 0) << "the sample fixes some strings";
        EXPECT_EQ(UserStrings(*Doc()), bFingering ? m_nSampleStrings : 0);
        // An import opens a new, untitled song with no changes to save, no undo history and the
        // first measure current.
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_FALSE(Doc()->CanUndo());
        EXPECT_TRUE(Doc()->GetPathName().IsEmpty()) << "a new untitled song";
        EXPECT_EQ(Doc()->CurrentMeasure(), Doc()->m_pFirstMeasure);
    }
}

TEST_F(MusicXmlWindowTest, SeveralGuitarPartsAreChosenFromAList)
{
    ASSERT_TRUE(Start());
    const std::string path = PathOf("duet.musicxml");
    auto part = [](const char* id, const char* step) {
        return std::string("<part id=\"") + id + "\"><measure>" + kGuitarAttributes + NoteXml(step, 3, 4) + "</measure></part>";
    };
    // Two guitar parts with one note each, C in P1 and A in P2, so the imported pitch tells which
    // part was read.
    std::ofstream(path) << "<score-partwise><part-list><score-part id=\"P1\"><part-name>Guitar I</part-name></score-part>"
                           "<score-part id=\"P2\"><part-name>Guitar II</part-name></score-part></part-list>"
                        << part("P1", "C") << part("P2", "A") << "</score-partwise>";
    uitest::QueueFileDialogAnswer(CString(path.c_str()));
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));  // the fingering option
    // The list starts on the first part; one Down moves to P2, whose A3 is MIDI 57.
    uitest::QueueDialogScript(uitest::DialogScript().Key(Qt::Key_Down).Click(IDOK));  // the second part
    uitest::QueueMessageBoxAnswer(IDOK);
    Command(ID_FILE_IMPORT_XML);
    ASSERT_EQ(uitest::ShownDialogs().size(), 2u);
    EXPECT_EQ(uitest::ShownDialogs()[1].strClass, CString("CXmlPartDialog"));
    ASSERT_EQ(Doc()->CountAllNotes(), 1);
    EXPECT_EQ(Doc()->m_pFirstMeasure->pFirstNote->nPitch, 57) << "A3 of the second part";
}

TEST_F(MusicXmlWindowTest, ABadScoreLeavesTheSongAsItWas)
{
    ASSERT_TRUE(Start());
    LoadSongText(kOneNote);
    // The flag is set first so the test can see that a failed import does not clear it.
    Doc()->SetModifiedFlag(TRUE);
    const std::string path = PathOf("broken.musicxml");
    // A divisions value of 0 makes the import fail; the warning must name the file, and the
    // one-note song and its modified flag stay.
    std::ofstream(path) << "<score-partwise><part-list><score-part id=\"P1\"/></part-list><part id=\"P1\"><measure>"
                           "<attributes><divisions>0</divisions></attributes></measure></part></score-partwise>";
    uitest::QueueFileDialogAnswer(CString(path.c_str()));
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));
    uitest::QueueMessageBoxAnswer(IDOK);
    Command(ID_FILE_IMPORT_XML);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(uitest::ShownMessageBoxes()[0].strText.Find("broken.musicxml"), -1);
    EXPECT_NE(uitest::ShownMessageBoxes()[0].nType & MB_ICONWARNING, 0u);
    ASSERT_EQ(Doc()->CountAllNotes(), 1);
    EXPECT_EQ(Doc()->m_pFirstMeasure->pFirstNote->nPitch, 60);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(MusicXmlWindowTest, AScoreOnTheCommandLineOpensAsANewSong)
{
    const std::string score = SampleScore();
    // The answer is queued before Start because the import runs during start-up.
    uitest::QueueMessageBoxAnswer(IDOK);  // the report; no option dialog from the command line
    ASSERT_TRUE(Start({score}));
    EXPECT_EQ(Doc()->CountAllNotes(), m_nSampleNotes);
    EXPECT_TRUE(uitest::ShownDialogs().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 1u);
}

TEST_F(MusicXmlWindowTest, ExportWritesTheFingeredSong)
{
    ASSERT_TRUE(Start());
    LoadSongText(kOneNote);
    const std::string path = PathOf("out.musicxml");
    uitest::QueueFileDialogAnswer(CString(path.c_str()));
    Command(ID_FILE_EXPORT_XML);
    // Reads the whole written file into one string; the song text gave no fret, so a fret element
    // must come from the engine.
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("<step>C</step>"), std::string::npos);
    EXPECT_NE(text.find("<fret>"), std::string::npos) << "the engine's fret is written";
    ASSERT_EQ(uitest::ShownFileDialogs().size(), 1u);
    // The one file dialog shown was a save dialog.
    EXPECT_FALSE(uitest::ShownFileDialogs()[0].bOpenFileDialog);
}

TEST_F(MusicXmlWindowTest, AMidiFileOfSeveralTracksAsksWhichToRead)
{
    ASSERT_TRUE(Start());
    SmfBytes smf(1, 480);
    SmfBytes::Track& flute = smf.AddTrack();
    flute.Name("Flute");
    flute.Note(0, 480, 72);
    SmfBytes::Track& guitar = smf.AddTrack();
    guitar.Name("Guitar");
    guitar.Program(1, 24);
    guitar.Note(0, 960, 45, 1);
    guitar.Note(480, 480, 57, 1);
    const std::string path = PathOf("duet.mid");
    // Two tracks: a flute with pitch 72, and a guitar set to program 24 with pitches 45 and 57.
    std::ofstream(path, std::ios::binary) << smf.Bytes();
    uitest::QueueFileDialogAnswer(CString(path.c_str()));
    uitest::QueueDialogScript(uitest::DialogScript().Key(Qt::Key_Down).Click(IDOK));  // the first track, the flute
    uitest::QueueMessageBoxAnswer(IDOK);
    Command(ID_FILE_IMPORT_XML);
    ASSERT_EQ(uitest::ShownDialogs().size(), 1u) << "no fingering option: a MIDI file has none";
    EXPECT_EQ(uitest::ShownDialogs()[0].strClass, CString("CXmlPartDialog"));
    ASSERT_EQ(Doc()->CountAllNotes(), 1);
    EXPECT_EQ(Doc()->m_pFirstMeasure->pFirstNote->nPitch, 72);
    EXPECT_EQ(Doc()->m_nProgram, 24) << "the chosen track plays on the guitar";
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    // The report names the track that was read.
    EXPECT_NE(uitest::ShownMessageBoxes()[0].strText.Find("Flute"), -1);

    uitest::Reset();
    uitest::QueueDialogScript(uitest::DialogScript().Click(IDOK));  // the default: the guitar's track
    uitest::QueueMessageBoxAnswer(IDOK);
    // The path is given, so no file dialog is queued; the part list still shows, and the guitar's
    // two notes are read.
    AfxGetApp()->OpenDocumentFile(CString(path.c_str()));  // as a dropped file arrives
    EXPECT_EQ(Doc()->CountAllNotes(), 2);
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty()) << "a new untitled song";
}

}  // namespace

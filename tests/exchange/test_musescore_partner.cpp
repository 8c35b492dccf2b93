// MuseScore 3 as a partner: our export of the sample and of generated songs opens there without
// voice complaints and prints, and MuseScore's own MusicXML of it imports back to the same notes;
// so does the example study as MuseScore writes it. Skipped where mscore3 is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MusicXmlExport.h"
#include "exchange/MusicXmlImport.h"
#include "playback/SongPlayer.h"
#include "tests/document/SongBytes.h"
#include "tests/exchange/ImportedSong.h"
#include "tests/fingering/GeneratedSong.h"

namespace {

namespace fs = std::filesystem;

// command -v succeeds only when mscore3 is on the PATH.
bool HaveMuseScore() { return std::system("command -v mscore3 >/dev/null 2>&1") == 0; }

class MuseScorePartner : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves m_dir empty, which TearDown checks before removing anything.
        if (!HaveMuseScore()) GTEST_SKIP() << "MuseScore 3 (mscore3, Debian package musescore3) is not installed";
        m_dir = fs::temp_directory_path() / ("mirvanta-musescore-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }

    // Runs MuseScore on a file; its messages in the returned text.
    std::string Convert(const fs::path& in, const fs::path& out)
    {
        const fs::path log = m_dir / "mscore.log";
        // offscreen lets MuseScore run without a display, and timeout ends a hung conversion after
        // 120 seconds. The output format follows out's extension, and all messages go to the log.
        const std::string command = "QT_QPA_PLATFORM=offscreen timeout 120 mscore3 -o '" + out.string() + "' '" +
                                    in.string() + "' >'" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream text(log);
        // The whole log is returned, so callers can search it for complaints.
        return std::string(std::istreambuf_iterator<char>(text), {});
    }

    // Our export through MuseScore and back: the same notes.
    void ExpectThroughMuseScore(CMirvantaDoc& doc, const std::string& name)
    {
        doc.CompileSong();
        const fs::path ours = m_dir / (name + ".musicxml");
        std::ofstream(ours) << ExportMusicXml(doc, doc.Tempo(), name);
        const std::string log = Convert(ours, m_dir / (name + ".pdf"));
        // MuseScore must open our file without voice complaints and print a PDF above 1000 bytes,
        // so an empty page fails.
        EXPECT_EQ(log.find("too many voices"), std::string::npos) << name << ": " << log;
        EXPECT_GT(fs::file_size(m_dir / (name + ".pdf")), 1000u) << name;
        const fs::path theirs = m_dir / (name + "-musescore.musicxml");
        // A second conversion gives MuseScore's own MusicXML. Our import reads it back, and the
        // notes must match the document's; the report text goes with any failure.
        Convert(ours, theirs);
        CSong song;
        int nTempo = kNewSongTempo;
        ImportReport report;
        std::string error;
        ASSERT_TRUE(ImportMusicXmlFile(theirs.string(), ImportOptions{}, song, nTempo, report, error)) << error;
        EXPECT_EQ(TimedNotes(song), TimedNotes(doc)) << name << "\n" << report.Text();
    }

    fs::path m_dir;
};

TEST_F(MuseScorePartner, SampleComesBackWithItsNotes)
{
    CMirvantaDoc doc;
    const Bytes bytes = SampleBytes();
    ASSERT_TRUE(doc.LoadSongBytes(bytes.data(), bytes.size()));
    ExpectThroughMuseScore(doc, "sample");
}

TEST_F(MuseScorePartner, GeneratedSongsComeBackWithTheirNotes)
{
    // The loop stops at the first failing seed.
    for (int seed = 1; seed <= 20 && !HasFailure(); ++seed) {
        CMirvantaDoc doc;
        GenerateSong(doc, static_cast<unsigned>(seed), 2 + seed % 4, 4 + seed % 7);
        ExpectThroughMuseScore(doc, "generated-" + std::to_string(seed));
    }
}

TEST_F(MuseScorePartner, TheStudyAsMuseScoreWritesItImportsToTheSameNotes)
{
    // The study is read as it is and as MuseScore rewrites it. Both imports must give the same
    // notes, and more than 20 of them, so two empty results cannot agree.
    const fs::path study = MIRVANTA_TEST_DATA_DIR "/../../docs/examples/arpeggio-study.musicxml";
    const fs::path theirs = m_dir / "study-musescore.musicxml";
    Convert(study, theirs);
    std::vector<TimedNote> notes[2];
    for (int k = 0; k < 2; ++k) {
        CSong song;
        int nTempo = kNewSongTempo;
        ImportReport report;
        std::string error;
        ASSERT_TRUE(ImportMusicXmlFile((k ? theirs : study).string(), ImportOptions{}, song, nTempo, report, error)) << error;
        notes[k] = TimedNotes(song);
    }
    EXPECT_EQ(notes[1], notes[0]);
    EXPECT_GT(notes[0].size(), 20u);
}

}  // namespace

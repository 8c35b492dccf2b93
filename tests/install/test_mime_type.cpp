// The song file type as the desktop sees it: the shared-mime-info package file, compiled by
// update-mime-database and read through Qt's MIME database, names real song files by their
// extension and by the magic they begin with, and nothing else.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <QMimeDatabase>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "document/MirvantaDoc.h"
#include "song/SongText.h"
#include "tests/platform/core/ScopedEnv.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr char kSongType[] = "application/x-mirvanta-song";

class MimeTypeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fs::path(::testing::TempDir()) / "mirvanta-mime-test";
        fs::remove_all(s_dir);
        fs::create_directories(s_dir / "share/mime/packages");
        fs::copy_file(MIRVANTA_MIME_PACKAGE, s_dir / "share/mime/packages/mirvanta.xml");
        // Ours first, then the system's, as for a package installed under a prefix of its own;
        // set before Qt reads the database for the first time.
        s_dataDirs = new ScopedEnv("XDG_DATA_DIRS", (s_dir / "share").string() + ":/usr/share");
        s_dataHome = new ScopedEnv("XDG_DATA_HOME", (s_dir / "home").string());
        const std::string mimeDir = (s_dir / "share/mime").string();
        char* argv[] = {const_cast<char*>("update-mime-database"), const_cast<char*>(mimeDir.c_str()), nullptr};
        pid_t pid = 0;
        int status = -1;
        ASSERT_EQ(::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ), 0) << "update-mime-database is missing";
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    static void TearDownTestSuite()
    {
        delete s_dataDirs;
        delete s_dataHome;
        fs::remove_all(s_dir);
    }
    // A file in the test's folder holding the bytes; its path.
    static QString File(const std::string& name, const std::string& bytes)
    {
        const fs::path path = s_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return QString::fromStdString(path.string());
    }
    // The bytes of a song file as the program writes it.
    static std::string SongBytes()
    {
        CMirvantaDoc doc;
        std::istringstream text("measure 4/4\nnote 60 start=0 dur=72 y=130\n");
        std::string error;
        EXPECT_TRUE(LoadSongText(text, doc, &error)) << error;
        const fs::path path = s_dir / "written.mvn";
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static fs::path s_dir;
    static ScopedEnv* s_dataDirs;
    static ScopedEnv* s_dataHome;
};

fs::path MimeTypeTest::s_dir;
ScopedEnv* MimeTypeTest::s_dataDirs = nullptr;
ScopedEnv* MimeTypeTest::s_dataHome = nullptr;

TEST_F(MimeTypeTest, SongFilesAreKnownByExtensionAndByMagic)
{
    const std::string song = SongBytes();
    ASSERT_EQ(song.substr(0, 26), "\x19MVNT-SoundFileVersion1.00");
    const struct { const char* what; std::string name; std::string bytes; bool bSong; } cases[] = {
        {"a song file", "song.mvn", song, true},
        {"a song file under another name", "song.dat", song, true},
        {"a song file without extension", "song", song, true},
        {"another version of the format", "other.dat", "\x19MVNT-SoundFileVersion2.00"s + song.substr(26), false},
        {"the text without its length byte", "bare.dat", song.substr(1), false},
        {"a cut-off magic", "cut.dat", song.substr(0, 12), false},
        {"a text file", "notes.txt", "measure 4/4\n", false},
    };
    QMimeDatabase db;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QMimeType type = db.mimeTypeForFile(File(c.name, c.bytes));
        EXPECT_EQ(type.name() == kSongType, c.bSong) << type.name().toStdString();
    }
}

TEST_F(MimeTypeTest, TheTypeHasItsGlobAndItsNames)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(kSongType);
    ASSERT_TRUE(type.isValid());
    EXPECT_EQ(type.globPatterns(), QStringList{"*.mvn"});
    EXPECT_EQ(type.preferredSuffix(), "mvn");
    EXPECT_FALSE(type.comment().isEmpty());
}

}  // namespace

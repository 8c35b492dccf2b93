// Documents on disk: only regular files open, and a save lands in the file the user named —
// through links, keeping hard links, owner and permissions — or is refused with the old file intact.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FifoPeer.h"
#include "platform/core/AppBase.h"
#include "platform/core/Archive.h"
#include "platform/core/Document.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// A document whose content is one string.
class TextDoc : public CDocument {
public:
    // The document's whole content; Serialize stores it as one CString and reads it back with
    // ReadString, so a stored text comes back unchanged.
    std::string text;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) ar << CString(text);
        else text = ar.ReadString().str();
    }
};

// Reads the file as raw bytes. A file that cannot be opened yields an empty string, so a
// comparison with Saved(...) fails instead of throwing.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses lstat, so for a symbolic link it reports the link itself, not its target. A failed call
// records a test failure and returns the zeroed struct.
struct stat StatOf(const fs::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

class DocumentFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = FreshTestFolder();
        // Every message box raised by the code under test is recorded in m_boxes and answered with
        // IDOK, so no dialog blocks the run and each test can count and inspect them. The previous
        // handler is kept for TearDown.
        m_oldHandler = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            m_boxes.push_back(r);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_oldHandler);
        fs::remove_all(m_dir);
    }
    // A file in the test's folder holding a saved document with the given text.
    fs::path SongFile(const char* name, const std::string& text)
    {
        TextDoc doc;
        doc.text = text;
        const fs::path p = m_dir / name;
        // EXPECT rather than ASSERT, because gtest allows ASSERT_* only in functions returning
        // void. A separate TextDoc is used so m_doc is left untouched.
        EXPECT_TRUE(doc.OnSaveDocument(p.c_str()));
        return p;
    }
    // Saves a changed document with the text "new" to p; the save's result.
    BOOL SaveNew(const fs::path& p)
    {
        m_doc.text = "new";
        // The document is marked modified before each save, so the refusal test can check that a
        // failed save leaves it still modified.
        m_doc.SetModifiedFlag(TRUE);
        return m_doc.OnSaveDocument(p.c_str());
    }
    // Builds the bytes a save of this text should leave on disk by running the same Serialize into
    // a memory file, so tests compare against the format without spelling it out.
    static std::string Saved(const std::string& text)
    {
        TextDoc doc;
        doc.text = text;
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        doc.Serialize(ar);
        return std::string(mem.Data().begin(), mem.Data().end());
    }
    // Lists only the top level of the test folder, sorted so the order of directory_iterator does
    // not matter. It shows that no temporary or backup file is left.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first, so it exists before m_doc is built; its m_strNotAFile is the text that the
    // open error must contain.
    CWinAppBase m_app{"Test"};
    fs::path m_dir;
    TextDoc m_doc;
    std::vector<MessageBoxRequest> m_boxes;
    MessageBoxHandler m_oldHandler;
};

TEST_F(DocumentFiles, OnlyRegularFilesOpenAndTheOthersSayWhy)
{
    const fs::path fifo = m_dir / "pipe.mvn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(m_dir / "folder.mvn");
    FifoPeer peer(fifo);
    // Three kinds of path that are not regular files; /dev/null exists on any Linux system.
    const struct { const char* what; fs::path path; } cases[] = {
        {"a named pipe", fifo},
        {"a folder", m_dir / "folder.mvn"},
        {"a character device", "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFile file;
        // Starts as none, so the check on m_cause shows that Open itself set notRegularFile.
        CFileException e(CFileException::none, "");
        EXPECT_FALSE(file.Open(c.path.c_str(), CFile::modeRead, &e));
        EXPECT_EQ(e.m_cause, CFileException::notRegularFile);

        // Cleared for each case, so the count of exactly one box belongs to this path alone.
        m_boxes.clear();
        EXPECT_FALSE(m_doc.OnOpenDocument(c.path.c_str()));
        ASSERT_EQ(m_boxes.size(), 1u);
        // MB_ICONMASK keeps only the icon bits of nType, dropping the button bits.
        EXPECT_EQ(m_boxes[0].nType & MB_ICONMASK, MB_ICONERROR);
        EXPECT_NE(m_boxes[0].strText.Find(c.path.c_str()), -1) << m_boxes[0].strText.c_str();
        EXPECT_NE(m_boxes[0].strText.Find(m_app.m_strNotAFile), -1) << m_boxes[0].strText.c_str();
    }
}

TEST_F(DocumentFiles, ASaveThroughASymbolicLinkWritesTheFileItNamesAndKeepsTheLink)
{
    fs::create_directories(m_dir / "songs");
    fs::create_directories(m_dir / "links");
    const fs::path song = SongFile("songs/tune.mvn", "old");
    // Order matters: "a link to a link" points at abs.mvn, which the first case made. The relative
    // target resolves from links/, not from the test folder. The dangling target is relative to
    // m_dir, where the link lives, and the save must create songs/fresh.mvn.
    const struct { const char* what; fs::path link; fs::path linkTarget; fs::path file; } cases[] = {
        {"absolute", m_dir / "abs.mvn", song, song},
        {"relative, from another folder", m_dir / "links/rel.mvn", "../songs/tune.mvn", song},
        {"a link to a link", m_dir / "chain.mvn", m_dir / "abs.mvn", song},
        {"to a file not there yet", m_dir / "dangling.mvn", "songs/fresh.mvn", m_dir / "songs/fresh.mvn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_symlink(c.linkTarget, c.link);
        EXPECT_TRUE(SaveNew(c.link));
        EXPECT_TRUE(fs::is_symlink(c.link));
        // read_symlink returns the stored target text, so a link replaced by a regular file or
        // rewritten as an absolute path fails here.
        EXPECT_EQ(fs::read_symlink(c.link), c.linkTarget);
        EXPECT_EQ(Slurp(c.file), Saved("new"));
        // Puts "old" back into tune.mvn, so each case starts from the old content and a leftover
        // "new" cannot pass the next check.
        SongFile("songs/tune.mvn", "old");
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DocumentFiles, ASaveKeepsPermissionsAndLeavesNoTemporaryFileBehind)
{
    const fs::path song = SongFile("tune.mvn", "old");
    ::chmod(song.c_str(), 0640);
    EXPECT_TRUE(SaveNew(song));
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    EXPECT_EQ(StatOf(song).st_mode & 07777, 0640u);
    EXPECT_EQ(Slurp(song), Saved("new"));

    // The umask can only be read by setting it, so the second call puts the old value back. With a
    // mask of 022, for example, a new file is expected at 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_TRUE(SaveNew(m_dir / "fresh.mvn"));
    EXPECT_EQ(StatOf(m_dir / "fresh.mvn").st_mode & 07777, 0666u & ~mask);
    // Only the two songs remain: no temporary file and no "~" copy for a plain file with one name.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"fresh.mvn", "tune.mvn"}));
}

// A rename would give the name a new file: other names of the old one would keep the old song,
// and the file would change hands. Such files are written in place, after a copy is kept aside.
TEST_F(DocumentFiles, HardLinksAndAnotherOwnersFileAreWrittenInPlaceAfterABackup)
{
    const fs::path song = SongFile("tune.mvn", "old");
    fs::create_hard_link(song, m_dir / "other-name.mvn");
    const ino_t inode = StatOf(song).st_ino;
    EXPECT_TRUE(SaveNew(song));
    // The same inode means the bytes went into the existing file rather than into a new file
    // renamed over it.
    EXPECT_EQ(StatOf(song).st_ino, inode);
    EXPECT_EQ(Slurp(m_dir / "other-name.mvn"), Saved("new"));
    // The copy set aside beside the file, with "~" appended to its name, holds the old content.
    EXPECT_EQ(Slurp(m_dir / "tune.mvn~"), Saved("old"));

    // The hard-link checks above have already run and still count when the rest is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const fs::path theirs = SongFile("theirs.mvn", "old");
    constexpr uid_t kOtherUser = 54321;
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_TRUE(SaveNew(theirs));
    // Owner and group unchanged show that the file was not replaced by a new one created by root.
    EXPECT_EQ(StatOf(theirs).st_uid, kOtherUser);
    EXPECT_EQ(StatOf(theirs).st_gid, kOtherUser);
    EXPECT_EQ(Slurp(theirs), Saved("new"));
    EXPECT_EQ(Slurp(m_dir / "theirs.mvn~"), Saved("old"));
    EXPECT_TRUE(m_boxes.empty());
}

// Root may write anywhere, so the mode bits decide what counts as read-only.
TEST_F(DocumentFiles, ARefusedSaveSaysSoAndLeavesTheFileAsItWas)
{
    const fs::path readOnly = SongFile("read-only.mvn", "old");
    ::chmod(readOnly.c_str(), 0444);
    fs::create_symlink(readOnly, m_dir / "link-to-read-only.mvn");
    const fs::path fifo = m_dir / "pipe.mvn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // file is what gets stat'ed: for the link it is the target, so inode and mode show that the
    // real file was left alone.
    const struct { const char* what; fs::path path; fs::path file; } cases[] = {
        {"a read-only file", readOnly, readOnly},
        {"a link to a read-only file", m_dir / "link-to-read-only.mvn", readOnly},
        {"a named pipe", fifo, fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const struct stat before = StatOf(c.file);
        m_boxes.clear();
        EXPECT_FALSE(SaveNew(c.path));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].nType & MB_ICONMASK, MB_ICONERROR);
        EXPECT_NE(m_boxes[0].strText.Find(c.path.c_str()), -1) << m_boxes[0].strText.c_str();
        // A refused save must leave the document modified, so its changes still count as unsaved.
        EXPECT_TRUE(m_doc.IsModified());
        const struct stat after = StatOf(c.file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    EXPECT_EQ(Slurp(readOnly), Saved("old"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link-to-read-only.mvn"));
    // No temporary or backup file is left, and the link is still a link.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"link-to-read-only.mvn", "pipe.mvn", "read-only.mvn"}));
}

}  // namespace

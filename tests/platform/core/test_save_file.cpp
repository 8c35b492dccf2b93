// A file written in full takes the place of the old one only when committed: a folder that takes no
// new file, a full disk and an abandoned write all leave the old bytes or the new ones, never less.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "platform/core/File.h"
#include "platform/core/FileSave.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::span<const BYTE> Bytes(const std::string& s) { return {reinterpret_cast<const BYTE*>(s.data()), s.size()}; }

// 0 when the save went through, 1 when it threw.
int Save(const fs::path& p, const std::string& text)
{
    try {
        SaveFileContents(p.c_str(), Bytes(text));
        return 0;
    } catch (const CFileException&) {
        return 1;
    }
}

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override { m_dir = FreshTestFolder(); }
    void TearDown() override
    {
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    // A folder holding song.mvn with the text "old", which its user may write but not the folder.
    fs::path LockedFolderWithFile()
    {
        const fs::path folder = m_dir / "locked";
        fs::create_directory(folder);
        std::ofstream(folder / "song.mvn") << m_old;
        ::chown(folder.c_str(), kNobody, kNobody);
        ::chown((folder / "song.mvn").c_str(), kNobody, kNobody);
        ::chmod((folder / "song.mvn").c_str(), 0644);
        ::chmod(folder.c_str(), 0555);
        ::chmod(m_dir.c_str(), 0755);
        return folder / "song.mvn";
    }
    fs::path m_dir;
    const std::string m_old = std::string(3000, 'o');
    const std::string m_new = std::string(9000, 'n');
};

// With no temporary file and no copy beside it, the file is written in place; the old bytes,
// kept in memory, come back when the disk fills half-way.
TEST_F(SaveFile, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const struct { const char* what; rlim_t nLimitBytes; int nExpected; const std::string& result; } cases[] = {
        {"room enough", RLIM_INFINITY, 0, m_new},
        {"the disk fills while the new bytes go over the old", 5000, 1, m_old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path song = LockedFolderWithFile();
        const int status = RunInChild([&] {
            if (!BecomeNobodyIfRoot()) return 2;
            try {
                CSaveFile file(song.c_str());
                file.Write(Bytes(m_new));
                LimitFileSize(c.nLimitBytes);  // the new bytes wait where the limit came later
                file.Commit();
                return 0;
            } catch (const CFileException&) {
                return 1;
            }
        });
        EXPECT_EQ(status, c.nExpected);
        EXPECT_TRUE(Slurp(song) == c.result) << "the file holds " << Slurp(song).size() << " bytes";
        ::chmod(song.parent_path().c_str(), 0755);
        EXPECT_EQ(std::distance(fs::directory_iterator(song.parent_path()), fs::directory_iterator()), 1);
        fs::remove_all(song.parent_path());
    }
}

// A full disk refuses the new bytes before the old file is touched, whatever the route the save
// takes; nothing is left behind.
TEST_F(SaveFile, AFullDiskLeavesTheOldFileWhole)
{
    const fs::path song = m_dir / "song.mvn";
    const fs::path linked = m_dir / "linked.mvn";
    const struct { const char* what; bool bHardLink; } cases[] = {{"one name", false}, {"a hard link", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(song) << m_old;
        if (c.bHardLink) fs::create_hard_link(song, linked);
        EXPECT_EQ(RunInChild([&] {
                      LimitFileSize(5000);
                      return Save(song, m_new);
                  }),
                  1);
        EXPECT_TRUE(Slurp(song) == m_old) << "the file holds " << Slurp(song).size() << " bytes";
        fs::remove(linked);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
    }
}

TEST_F(SaveFile, AWriteNeverCommittedChangesNothingAndAHeaderCanComeLast)
{
    const fs::path song = m_dir / "song.mvn";
    std::ofstream(song) << "old";
    {
        CSaveFile file(song.c_str());
        file.Write(Bytes("abandoned"));
    }
    EXPECT_EQ(Slurp(song), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    CSaveFile file(song.c_str());
    file.Write(Bytes("....body"));
    file.WriteAt(0, Bytes("head"));
    EXPECT_EQ(file.GetLength(), 8u);
    file.Commit();
    EXPECT_EQ(Slurp(song), "headbody");
}

}  // namespace

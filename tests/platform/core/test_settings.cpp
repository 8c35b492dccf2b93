// Settings between runs: the settings file reads whatever it can and never less than nothing, and
// the recent-file list keeps four showable paths, newest first, with their menu texts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Profile.h"
#include "platform/core/RecentFileList.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Used both as the profile section read directly and as the section given to CRecentFileList.
constexpr char kSection[] = "Recent File List";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before use, so files left by an earlier run cannot leak into a test.
        m_dir = fs::path(::testing::TempDir()) / "mirvanta-settings-test";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // A settings file holding these bytes; its path.
    const char* Write(const std::string& bytes)
    {
        m_file = (m_dir / "mirvanta.conf").string();
        std::ofstream(m_file, std::ios::binary) << bytes;
        return m_file.c_str();
    }
    // Copies the paths in list order; index 0 is the newest.
    std::vector<std::string> Entries(const CRecentFileList& list) const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < list.GetSize(); ++i) paths.push_back(list[i].str());
        return paths;
    }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(SettingsTest, ALineThatDoesNotParseIsSkippedAndTheRestIsRead)
{
    CProfile profile;
    // Tracing the lines: text before any section is dropped. "Height" has no '='. "Left=12abc" has
    // trailing junk. Top overflows int. The key with \x01 and the empty key "=5" are rejected. The
    // unclosed "[Recent File List" is no header. The spaced "[  Recent File List  ]" is one.
    profile.Load(Write("garbage before any section\n"
                       "[Main Window]\r\n"
                       "Width=640\r\n"
                       "Height\n"
                       "Left=12abc\n"
                       "Top=99999999999\n"
                       "Bad\x01Line=1\n"
                       "=5\n"
                       "[Recent File List\n"
                       "File1=/songs/ tune with spaces .mvn \n"
                       "[  Recent File List  ]\n"
                       "File2=/songs/b.mvn\n"));
    EXPECT_EQ(profile.GetInt("Main Window", "Width", -1), 640);  // a CRLF line reads as well
    // Each rejected value makes GetInt return the default, -1, rather than a partial number.
    EXPECT_EQ(profile.GetInt("Main Window", "Height", -1), -1);
    EXPECT_EQ(profile.GetInt("Main Window", "Left", -1), -1);
    EXPECT_EQ(profile.GetInt("Main Window", "Top", -1), -1);  // beyond int
    EXPECT_EQ(profile.GetString("Main Window", "Bad\x01Line", "none"), CString("none"));
    // The unclosed section header is no header: the entry under it still belongs to Main Window.
    EXPECT_EQ(profile.GetString("Main Window", "File1"), CString("/songs/ tune with spaces .mvn "));
    // The spaces inside the brackets are trimmed, so this header names kSection. The value of
    // File1 above, by contrast, keeps its leading and trailing spaces.
    EXPECT_EQ(profile.GetString(kSection, "File2"), CString("/songs/b.mvn"));
}

TEST_F(SettingsTest, AFileThatIsNoSettingsFileReadsAsEmpty)
{
    // The s suffix keeps the embedded NUL bytes; a plain literal would end at the first \0. The
    // too-large case begins with a valid Width line, so a reader that parsed a prefix would give
    // 640, not -1.
    const struct { const char* what; std::string bytes; } cases[] = {
        {"binary bytes", "\x7f" "ELF\x02\x01\x01\0\0\0[Main Window]\0Width=5\n"s},
        {"far too large", "[Main Window]\nWidth=640\n" + std::string(100'000, '#')},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CProfile profile;
        profile.Load(Write(c.bytes));
        EXPECT_EQ(profile.GetInt("Main Window", "Width", -1), -1);
    }
}

TEST_F(SettingsTest, AFolderOrAPipeInPlaceOfTheFileIsNeitherReadNorWaitedFor)
{
    fs::create_directory(m_dir / "folder");
    ASSERT_EQ(::mkfifo((m_dir / "pipe").c_str(), 0600), 0);
    for (const char* name : {"folder", "pipe", "missing"}) {
        SCOPED_TRACE(name);
        CProfile profile;
        profile.Load((m_dir / name).c_str());  // a pipe without a writer would block a plain open
        // Each of the folder, the pipe and the missing file loads as empty, so the default is
        // returned.
        EXPECT_EQ(profile.GetString(kSection, "File1", "none"), CString("none"));
    }
    CProfile profile;
    profile.Load((m_dir / "folder").c_str());
    profile.WriteInt("Main Window", "Width", 640);
    // Saving over a folder fails and leaves the folder in place.
    EXPECT_FALSE(profile.Save());
    EXPECT_TRUE(fs::is_directory(m_dir / "folder"));
}

TEST_F(SettingsTest, WhatIsSavedReadsBackTheSame)
{
    CProfile profile;
    profile.Load(Write("[Main Window]\nWidth=1\n"));
    // A negative number must round-trip.
    profile.WriteInt("Main Window", "Width", -640);
    // Spaces at both ends, '=' and brackets inside a value must all survive the round trip.
    profile.WriteString(kSection, "File1", " /a b/= [c].mvn ");
    // A value with line breaks is refused. After reload File2 is absent, and Width is still -640
    // rather than 5.
    EXPECT_FALSE(profile.WriteString(kSection, "File2", "/x\n[Main Window]\nWidth=5"));
    profile.WriteString(kSection, "File3", "/gone.mvn");
    // A null value removes the key, so File3 is missing after reload.
    profile.WriteString(kSection, "File3", nullptr);
    ASSERT_TRUE(profile.Save());

    CProfile again;
    again.Load(profile.GetPathName());
    EXPECT_EQ(again.GetInt("Main Window", "Width", 0), -640);
    EXPECT_EQ(again.GetString(kSection, "File1"), CString(" /a b/= [c].mvn "));
    EXPECT_EQ(again.GetString(kSection, "File2", "none"), CString("none"));
    EXPECT_EQ(again.GetString(kSection, "File3", "none"), CString("none"));
}

TEST_F(SettingsTest, TheListKeepsFourPathsNewestFirstWithoutRepeats)
{
    // Holds at most 4 entries under keys "File1"..; the last argument limits menu text length
    // (compare 30 below).
    CRecentFileList list(kSection, "File", 4, 48);
    // Trace: a, b, c give c b a. "/s/./b.mvn" is the same file as b and moves it to the front: b c
    // a. d gives d b c a. e pushes out a, the oldest: e d b c.
    for (const char* path : {"/s/a.mvn", "/s/b.mvn", "/s/c.mvn", "/s/./b.mvn", "/s/d.mvn", "/s/e.mvn"})
        EXPECT_TRUE(list.Add(path)) << path;
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/s/e.mvn", "/s/d.mvn", "/s/b.mvn", "/s/c.mvn"}));
    // Removes index 1, the entry for d.
    list.Remove(1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/s/e.mvn", "/s/b.mvn", "/s/c.mvn"}));

    // A relative name is the file in the current folder.
    EXPECT_TRUE(list.Add("songs/../f.mvn"));
    // The ".." is resolved, so "songs/../f.mvn" becomes f.mvn in the current folder.
    EXPECT_EQ(list[0].str(), (fs::current_path() / "f.mvn").string());
}

TEST_F(SettingsTest, APathTheMenuCannotShowIsNotListed)
{
    CRecentFileList list(kSection, "File", 4, 48);
    const char* kUnshowable[] = {
        "/s/bad\xff.mvn",          // not UTF-8
        "/s/over\xc0\xaflong.mvn", // a slash in an overlong form
        "/s/two\nlines.mvn",
        "/s/tab\t.mvn",
        "/s/c1\xc2\x85.mvn",       // a C1 control character
        "",
    };
    for (const char* path : kUnshowable) EXPECT_FALSE(list.Add(path)) << path;
    // None of the rejected paths is kept.
    EXPECT_EQ(list.GetSize(), 0);
    // Non-ASCII text is accepted when it is valid UTF-8.
    EXPECT_TRUE(list.Add("/s/ギター曲.mvn"));
}

TEST_F(SettingsTest, MenuTextsNumberTheEntriesAndShortenLongPaths)
{
    // Width 30. The full lagrima path is 40 characters; "/home/.../spring/lagrima.mvn" is 28.
    // Keeping one more folder would make 33, over the limit. The Japanese path is shortened to 27
    // characters though its UTF-8 is far longer, so width counts characters, not bytes.
    CRecentFileList list(kSection, "File", 4, 30);
    // When even first folder, "..." and last folder are too long, only ".../name" remains, here 35
    // characters. The single-folder path is kept whole at 33 characters: it has no folder between
    // the first one and the file.
    const struct { const char* path; const char* text; } cases[] = {
        {"/s/rock & roll.mvn", "&1 /s/rock && roll.mvn"},  // an & of the path is no mnemonic
        {"/home/user/songs/2024/spring/lagrima.mvn", "&1 /home/.../spring/lagrima.mvn"},
        {"/home/user/songs/2024/spring/a-very-long-name-for-a-song.mvn", "&1 .../a-very-long-name-for-a-song.mvn"},
        {"/ギター/クラシック/タレガ/練習曲/アルハンブラの思い出.mvn", "&1 /ギター/.../練習曲/アルハンブラの思い出.mvn"},
        {"/a-folder-name-that-is-long/x.mvn", "&1 /a-folder-name-that-is-long/x.mvn"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(list.Add(c.path));
        EXPECT_EQ(list.GetDisplayName(0), CString(c.text)) << c.path;
    }
    // Each case added its path at index 0, so the entry before it now shows as "&2 ".
    EXPECT_EQ(list.GetDisplayName(1).Left(3), CString("&2 "));
}

TEST_F(SettingsTest, TheListReadsBackOnlyWhatItWouldHaveKept)
{
    CProfile profile;
    // Only File1 survives. The relative File2 is dropped on reading, though Add would resolve it.
    // File3 is not UTF-8, and File4 repeats File1. File5 is not kept either, although the list has
    // room.
    profile.Load(Write("[Recent File List]\n"
                       "File1=/s/a.mvn\n"
                       "File2=relative.mvn\n"
                       "File3=/s/bad\xff.mvn\n"
                       "File4=/s/a.mvn\n"
                       "File5=/s/beyond-four.mvn\n"));
    CRecentFileList list(kSection, "File", 4, 48);
    list.ReadList(profile);
    EXPECT_EQ(Entries(list), std::vector<std::string>{"/s/a.mvn"});

    list.Add("/s/b.mvn");
    list.WriteList(profile);
    ASSERT_TRUE(profile.Save());
    CProfile again;
    again.Load(profile.GetPathName());
    CRecentFileList reread(kSection, "File", 4, 48);
    reread.ReadList(again);
    EXPECT_EQ(Entries(reread), (std::vector<std::string>{"/s/b.mvn", "/s/a.mvn"}));
    // WriteList rewrites the section, so keys holding rejected paths do not survive the save.
    EXPECT_EQ(again.GetString(kSection, "File3", "none"), CString("none"));  // the rejected ones are gone
}

}  // namespace

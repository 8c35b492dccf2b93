// The File menu's recent songs: the last four opened or saved, newest first, kept across runs in
// the user's config folder; an item opens its song, or says that its file has gone and drops it.
// A broken settings file never stops the program.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "MenuClicks.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {

namespace fs = std::filesystem;

class RecentFilesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A short folder: the menu shows these paths whole.
        m_dir = fs::path(::testing::TempDir()) / "recent";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        AppTest::TearDown();
        fs::remove_all(m_dir);
    }
    // A song file of nMeasures empty measures, which tells it apart once opened.
    std::string Song(const char* name, int nMeasures)
    {
        std::string text;
        for (int i = 0; i < nMeasures; ++i) text += "measure 4/4\n";
        return WriteSongFile((m_dir / name).string(), text);
    }
    void Open(const std::string& path)
    {
        uitest::QueueFileDialogAnswer(CString(path));
        Command(ID_FILE_OPEN);
    }
    void Restart()
    {
        Doc()->SetModifiedFlag(FALSE);
        app.ExitInstance();
        ASSERT_TRUE(Start());
    }
    // The recent items the File menu shows when the user opens it: text and whether it is enabled.
    std::vector<std::pair<std::string, bool>> ShownItems()
    {
        QMenu* menu = OpenMenuOf(Frame(), ID_FILE_MRU_FILE1);
        std::vector<std::pair<std::string, bool>> items;
        if (!menu) return items;
        for (QAction* a : menu->actions()) {
            const UINT id = a->property("mirvantaCommand").toUInt();
            if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE4 && a->isVisible())
                items.emplace_back(a->text().toStdString(), a->isEnabled());
        }
        menu->close();
        return items;
    }
    static std::pair<std::string, bool> Item(int n, const std::string& path) { return {"&" + std::to_string(n) + " " + path, true}; }
    std::string Settings() const
    {
        std::ifstream in(SettingsFile());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

using Items = std::vector<std::pair<std::string, bool>>;

TEST_F(RecentFilesTest, SongsOpenedOrSavedAreListedNewestFirstAndKeptAcrossRuns)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(ShownItems(), (Items{{txtMenuRecentFiles.Get(), false}}));  // the grey placeholder

    const std::string a = Song("a.mvn", 1), b = Song("b.mvn", 2), c = (m_dir / "c.mvn").string();
    Open(a);
    Open(b);
    uitest::QueueFileDialogAnswer(CString(c));
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(ShownItems(), (Items{Item(1, c), Item(2, b), Item(3, a)}));

    Open(a);  // moves up, no second copy
    const std::string d = Song("d.mvn", 1), e = Song("e.mvn", 1);
    Open(d);
    Open(e);
    const Items fourNewest{Item(1, e), Item(2, d), Item(3, a), Item(4, c)};
    EXPECT_EQ(ShownItems(), fourNewest);

    Restart();
    EXPECT_EQ(ShownItems(), fourNewest);
    EXPECT_NE(Settings().find("File1=" + e + "\n"), std::string::npos);
}

TEST_F(RecentFilesTest, ASongNamedOnTheCommandLineIsListedButNotOneKeptAfterAnEndBySignal)
{
    const std::string song = Song("cmdline.mvn", 2);
    ASSERT_TRUE(Start({song}));
    EXPECT_EQ(ShownItems(), Items{Item(1, song)});

    // A kept song lives in the program's data folder under a name of its own: not the user's file.
    const std::string kept = std::string(std::getenv("XDG_DATA_HOME")) + "/mirvanta/recovered-20240101-090000-7.mvn";
    fs::create_directories(fs::path(kept).parent_path());
    WriteSongFile(kept, "measure 4/4\n");
    Doc()->SetModifiedFlag(FALSE);
    app.ExitInstance();
    uitest::QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(Start());
    EXPECT_EQ(ShownItems(), Items{Item(1, song)});
}

TEST_F(RecentFilesTest, ChoosingAnItemOpensItsSongAfterAskingAboutAChangedOne)
{
    const std::string a = Song("a.mvn", 3), b = Song("b.mvn", 2);
    ASSERT_TRUE(Start());
    Open(a);
    Open(b);
    Doc()->SetModifiedFlag(TRUE);

    uitest::QueueMessageBoxAnswer(IDNO);  // do not save the changed song
    ChooseMenuItem(Frame(), ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].nType & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(Doc()->GetPathName(), CString(a));
    EXPECT_EQ(Doc()->CountMeasures(), 3);
    EXPECT_EQ(ShownItems(), (Items{Item(1, a), Item(2, b)}));
}

TEST_F(RecentFilesTest, AnItemWhoseFileHasGoneIsDroppedWithAMessage)
{
    const std::string a = Song("a.mvn", 3), b = Song("b.mvn", 2);
    ASSERT_TRUE(Start());
    Open(a);
    Open(b);
    Doc()->SetModifiedFlag(TRUE);
    fs::remove(a);

    uitest::QueueMessageBoxAnswer(IDOK);
    ChooseMenuItem(Frame(), ID_FILE_MRU_FILE1 + 1);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);  // no question about the changed song
    const MessageBoxRequest& box = uitest::ShownMessageBoxes()[0];
    EXPECT_EQ(box.nType & MB_ICONMASK, MB_ICONWARNING);
    EXPECT_NE(box.strText.Find(a.c_str()), -1) << box.strText.c_str();
    EXPECT_EQ(Doc()->GetPathName(), CString(b));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(ShownItems(), Items{Item(1, b)});
    EXPECT_EQ(Settings().find(a), std::string::npos);
}

TEST_F(RecentFilesTest, ItemsAreGreyWhileASongPlays)
{
    const std::string a = WriteSongFile((m_dir / "a.mvn").string(), "measure 4/4\nnote 60 start=0 dur=288 y=130 string=2 finger=1\n");
    ASSERT_TRUE(Start({a}));
    Command(ID_PLAY);
    ASSERT_TRUE(Doc()->Transport().IsPlaying());
    EXPECT_EQ(ShownItems(), (Items{{Item(1, a).first, false}}));
    Command(ID_STOP);
    EXPECT_EQ(ShownItems(), Items{Item(1, a)});
}

TEST_F(RecentFilesTest, APathTheMenuCannotShowIsOpenedButNotListed)
{
    const std::string odd = Song("odd\xff.mvn", 2);
    ASSERT_TRUE(Start({odd}));
    EXPECT_EQ(Doc()->CountMeasures(), 2);
    EXPECT_EQ(ShownItems(), (Items{{txtMenuRecentFiles.Get(), false}}));
}

TEST_F(RecentFilesTest, ABrokenSettingsFileIsIgnored)
{
    const std::string kept = Song("kept.mvn", 1), song = Song("song.mvn", 2);
    const Items none{{txtMenuRecentFiles.Get(), false}};
    const struct { const char* what; std::string bytes; bool bFolder; Items shown; } cases[] = {
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0", 18), false, none},
        {"far too large", "[Recent File List]\nFile1=" + kept + "\n" + std::string(200'000, 'x'), false, none},
        {"a folder in its place", "", true, none},
        {"good and bad entries", "[Recent File List]\nFile1=relative.mvn\nFile2=" + kept + "\nFile3=/x/\x01.mvn\n[Main",
         false, {Item(1, kept)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ConfigHome());
        fs::create_directories(fs::path(SettingsFile()).parent_path());
        if (c.bFolder) fs::create_directory(SettingsFile());
        else std::ofstream(SettingsFile(), std::ios::binary) << c.bytes;
        uitest::Reset();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(ShownItems(), c.shown);

        // The program goes on, and the next change of the list replaces a broken file.
        Open(song);
        EXPECT_EQ(Doc()->CountMeasures(), 2);
        if (!c.bFolder) {
            EXPECT_NE(Settings().find("File1=" + song + "\n"), std::string::npos);
        }
        Doc()->SetModifiedFlag(FALSE);
        app.ExitInstance();
    }
}

}  // namespace

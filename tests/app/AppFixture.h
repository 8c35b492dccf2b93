#pragma once
// The whole program in the test process: the application started as from the command line,
// offscreen, with a silent MIDI output and the player on the virtual clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/MirvantaApp.h"
#include "document/MirvantaDoc.h"
#include "frame/MainFrame.h"
#include "playback/SongPlayer.h"
#include "song/SongText.h"
#include "tests/platform/core/ScopedEnv.h"
#include "tests/platform/ui/OfflineSession.h"
#include "tests/support/UiScripts.h"
#include "view/MirvantaView.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        offline::Begin();
        // Songs kept from an earlier end by signal would be offered at start, and the settings
        // would carry the user's recent files: none but the test's.
        const std::string dataHome = ::testing::TempDir() + "mirvanta-app-data";
        std::filesystem::remove_all(dataHome);
        m_dataHome.emplace("XDG_DATA_HOME", dataHome);
        std::filesystem::remove_all(ConfigHome());
        m_configHome.emplace("XDG_CONFIG_HOME", ConfigHome());
        m_cacheHome.emplace("XDG_CACHE_HOME", ::testing::TempDir() + "mirvanta-app-cache");
    }
    void TearDown() override
    {
        if (CMirvantaDoc* doc = Doc()) {
            doc->Transport().Player().Stop();
            doc->SetModifiedFlag(FALSE);  // nothing to ask at exit
        }
        app.ExitInstance();
        std::filesystem::remove_all(std::getenv("XDG_DATA_HOME"));
        std::filesystem::remove_all(ConfigHome());
        m_dataHome.reset();
        m_configHome.reset();
        std::filesystem::remove_all(std::getenv("XDG_CACHE_HOME"));
        m_cacheHome.reset();
        offline::End();
    }

    // Starts the program with the given arguments; TRUE when InitInstance succeeded.
    BOOL Start(std::vector<std::string> args = {})
    {
        m_args = {"mirvanta"};
        m_args.insert(m_args.end(), args.begin(), args.end());
        m_argv.clear();
        for (std::string& a : m_args) m_argv.push_back(a.data());
        app.m_argc = static_cast<int>(m_argv.size());
        app.m_argv = m_argv.data();
        return app.InitInstance();
    }

    static std::string ConfigHome() { return ::testing::TempDir() + "mirvanta-app-config"; }
    static std::string SettingsFile() { return ConfigHome() + "/mirvanta/mirvanta.conf"; }
    CMainFrame* Frame() const { return static_cast<CMainFrame*>(app.m_pMainWnd); }
    // Writes a song given in text form to a song file in the test's folder (or at an absolute
    // path); its path.
    std::string WriteSongFile(const std::string& name, const std::string& text)
    {
        CMirvantaDoc doc;
        std::istringstream in(text);
        std::string error;
        EXPECT_TRUE(::LoadSongText(in, doc, &error)) << error;
        const std::string path = name.starts_with('/') ? name : ::testing::TempDir() + name;
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        return path;
    }
    CMirvantaDoc* Doc() const { return static_cast<CMirvantaDoc*>(app.GetDocument()); }
    CMirvantaView* View() const { return static_cast<CMirvantaView*>(Frame()->GetActiveView()); }
    // Runs a command the way a menu item or a button does.
    void Command(UINT nID) { Frame()->SendMessage(WM_COMMAND, nID, 0); }
    // Gives the user-interface thread the posted messages and the player ms milliseconds.
    static void Advance(unsigned ms)
    {
        for (unsigned i = 0; i < ms; ++i) {
            mm::AdvanceVirtualClock(1);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
    void LoadSongText(const std::string& text)
    {
        std::istringstream in(text);
        std::string error;
        ASSERT_TRUE(::LoadSongText(in, *Doc(), &error)) << error;
        View()->Invalidate();
    }

    CMirvantaApp app;

private:
    std::optional<ScopedEnv> m_dataHome;
    std::optional<ScopedEnv> m_configHome;
    std::optional<ScopedEnv> m_cacheHome;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

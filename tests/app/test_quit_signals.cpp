// The built program ended by a signal, as a logout, Ctrl+C or a closed terminal ends it: it ends in
// order — the WAV output gets its sizes, a changed song and the window's state are kept for the
// next start — and its parent still sees the signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/MirvantaDoc.h"
#include "platform/core/Sync.h"
#include "tests/platform/core/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSong[] = "measure 4/4\nnote 60 start=0 dur=72 y=130\nmeasure 3/4\n";
constexpr auto kStartTimeout = std::chrono::seconds(30);

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class QuitBySignal : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mirvanta-signal-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        fs::create_directory(m_dir / "run");
        fs::permissions(m_dir / "run", fs::perms::owner_all);
        // The test watches the program's single-instance lock in the same runtime folder.
        m_runtime.emplace("XDG_RUNTIME_DIR", (m_dir / "run").string());

        CMirvantaDoc doc;
        std::istringstream in(kSong);
        std::string error;
        ASSERT_TRUE(LoadSongText(in, doc, &error)) << error;
        ASSERT_TRUE(doc.OnSaveDocument((m_dir / "song.mvn").c_str()));
    }
    void TearDown() override
    {
        m_runtime.reset();
        if (!HasFailure()) fs::remove_all(m_dir);
        else std::cerr << "program output: " << Slurp(m_dir / "output.txt") << "\n";
    }

    // Starts the program on the test's song with a WAV output and waits until it holds its lock.
    pid_t Start(bool bSongChanged)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("MIRVANTA_MIDI_OUT", ("wav:" + (m_dir / "out.wav").string()).c_str(), 1);
            ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
            if (bSongChanged) ::setenv("MIRVANTA_TEST_SONG_CHANGED", "1", 1);
            const int out = ::open((m_dir / "output.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            const std::string song = (m_dir / "song.mvn").string();
            ::execl(MIRVANTA_PROGRAM, MIRVANTA_PROGRAM, song.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        CMutex probe(FALSE, "MirvantaMutex");
        for (;;) {
            {
                CSingleLock lock(&probe);
                if (!lock.Lock(0)) return pid;  // the program holds it
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ADD_FAILURE() << "the program ended before it ran, status " << status;
                return -1;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                ADD_FAILURE() << "the program did not start";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::vector<fs::path> KeptSongs() const
    {
        std::vector<fs::path> songs;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m_dir / "data/mirvanta", ec)) songs.push_back(e.path());
        return songs;
    }

    fs::path m_dir;
    std::optional<ScopedEnv> m_runtime;
};

TEST_F(QuitBySignal, TheProgramEndsInOrderAndKeepsAChangedSong)
{
    const struct { int nSignal; bool bSongChanged; } cases[] = {
        {SIGTERM, true},   // logout
        {SIGINT, false},   // Ctrl+C in the terminal
        {SIGHUP, true},    // the terminal closed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::strsignal(c.nSignal));
        fs::remove_all(m_dir / "data");
        fs::remove_all(m_dir / "config");
        fs::remove(m_dir / "out.wav");
        const pid_t pid = Start(c.bSongChanged);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, c.nSignal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.nSignal) << "status " << status;

        // The output was open for a while: the closed file holds audio, and its header says how much.
        const std::string wav = Slurp(m_dir / "out.wav");
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(LittleEndian32(wav, 4), wav.size() - 8);
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(LittleEndian32(wav, 40), wav.size() - 44);

        // The window's state is kept as when the user closes it.
        EXPECT_NE(Slurp(m_dir / "config/mirvanta/mirvanta.conf").find("[Main Window]"), std::string::npos);

        const std::vector<fs::path> kept = KeptSongs();
        if (!c.bSongChanged) {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept[0].filename().string().starts_with("recovered-")) << kept[0];
        EXPECT_EQ(kept[0].extension(), ".mvn");
        EXPECT_EQ(Slurp(kept[0]), Slurp(m_dir / "song.mvn"));  // the song as it was in the window
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "LockSquatter.h"
#include "ScopedEnv.h"
#include "platform/core/Sync.h"
#include "platform/core/UserDirs.h"

namespace {

namespace fs = std::filesystem;

// A private runtime folder and a cache folder for the test, as a desktop session has.
class NamedLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mirvanta-lock-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_runtime.emplace("XDG_RUNTIME_DIR", m_dir);
        m_cache.emplace("XDG_CACHE_HOME", m_dir + "/cache");
    }
    void TearDown() override
    {
        m_cache.reset();
        m_runtime.reset();
        fs::remove_all(m_dir);
    }
    std::string MakeFolder(const std::string& name, mode_t mode = 0700)
    {
        const std::string path = m_dir + "/" + name;
        fs::create_directories(path);
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::string m_dir;
    std::optional<ScopedEnv> m_runtime, m_cache;
};

// Forks a child that takes the lock and reports through its exit code: 0 got it, 1 refused.
// The child measures its own wait and fails with 2 if a refusal took far longer than asked.
// pszVar, when given, is set to pszValue in the child (removed when that is null).
int LockInChild(DWORD nTimeoutMs, const char* pszVar = nullptr, const char* pszValue = nullptr)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (pszVar && pszValue) ::setenv(pszVar, pszValue, 1);
        else if (pszVar) ::unsetenv(pszVar);
        CMutex mutex(FALSE, "MirvantaTestMutex");
        CSingleLock lock(&mutex);
        const auto t0 = std::chrono::steady_clock::now();
        const BOOL ok = lock.Lock(nTimeoutMs);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        ::_exit(ok ? 0 : (ms < 400 ? 1 : 2));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(NamedLock, ASecondProcessIsRefusedPromptlyAndSucceedsAfterRelease)
{
    CMutex mutex(FALSE, "MirvantaTestMutex");
    {
        CSingleLock lock(&mutex);
        ASSERT_TRUE(lock.Lock(100));
        EXPECT_EQ(LockInChild(100), 1);
        lock.Unlock();
        EXPECT_EQ(LockInChild(100), 0);
        ASSERT_TRUE(lock.Lock(100));
    }  // the lock's destruction releases it
    EXPECT_EQ(LockInChild(100), 0);
}

// One user started from a desktop, a terminal without a session and with another home once ran
// three instances: the lock is the user's, not the environment's.
TEST_F(NamedLock, EveryStartOfTheUserMeetsAtOneLockWhateverItsEnvironment)
{
    const std::string other = MakeFolder("other");
    const struct { const char* var; const char* value; } cases[] = {
        {"XDG_RUNTIME_DIR", other.c_str()},
        {"XDG_RUNTIME_DIR", nullptr},
        {"HOME", other.c_str()},
        {"HOME", "/nonexistent/home"},
        {"XDG_CACHE_HOME", other.c_str()},
        {"TMPDIR", other.c_str()},
    };
    CMutex mutex(FALSE, "MirvantaTestMutex");
    CSingleLock lock(&mutex);
    ASSERT_TRUE(lock.Lock(100));
    EXPECT_EQ(mutex.GetLockPath().str(), "@mirvanta-" + std::to_string(::geteuid()) + "-MirvantaTestMutex");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.var) + "=" + (c.value ? c.value : "(unset)"));
        EXPECT_EQ(LockInChild(100, c.var, c.value), 1);
    }
    lock.Unlock();
    EXPECT_EQ(LockInChild(100, "XDG_RUNTIME_DIR", nullptr), 0);
}

// A name another user took first guards nothing of ours: the lock is not granted and says why, so
// that the program can ask the user instead of refusing to start.
TEST_F(NamedLock, ANameHeldByAnotherUserIsNoLock)
{
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    const LockSquatter squatter("MirvantaTestMutex");
    ASSERT_TRUE(squatter.Held());
    CMutex mutex(FALSE, "MirvantaTestMutex");
    CSingleLock lock(&mutex);
    EXPECT_FALSE(lock.Lock(100));
    EXPECT_EQ(mutex.GetLockFileError(), EADDRINUSE);
}

// A home that is not there is not made: the program's folders go only below one that is.
TEST_F(NamedLock, AMissingHomeIsNotMade)
{
    ScopedEnv home("HOME", m_dir + "/missing/home");
    const struct { const char* var; CString (*folder)(int*); } cases[] = {
        {"XDG_CACHE_HOME", UserCacheDir}, {"XDG_DATA_HOME", UserDataDir}, {"XDG_CONFIG_HOME", UserConfigDir}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.var);
        ScopedEnv unset(c.var, nullptr);
        int err = 0;
        EXPECT_TRUE(c.folder(&err).IsEmpty());
        EXPECT_EQ(err, ENOENT);
    }
    EXPECT_FALSE(fs::exists(m_dir + "/missing"));
}

// The XDG rules: an absolute XDG_CACHE_HOME / XDG_DATA_HOME, else the usual folder in the home;
// what is made is private.
TEST_F(NamedLock, TheUserFoldersFollowTheXdgVariablesElseTheHome)
{
    ScopedEnv home("HOME", MakeFolder("home"));
    const struct { const char* var; const char* value; CString (*folder)(int*); std::string expected; } cases[] = {
        {"XDG_CACHE_HOME", "/set", UserCacheDir, m_dir + "/set/mirvanta"},
        {"XDG_CACHE_HOME", "relative", UserCacheDir, m_dir + "/home/.cache/mirvanta"},
        {"XDG_CACHE_HOME", nullptr, UserCacheDir, m_dir + "/home/.cache/mirvanta"},
        {"XDG_DATA_HOME", "/set", UserDataDir, m_dir + "/set/mirvanta"},
        {"XDG_DATA_HOME", nullptr, UserDataDir, m_dir + "/home/.local/share/mirvanta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.var) + "=" + (c.value ? c.value : "(unset)"));
        const std::string value = c.value && c.value[0] == '/' ? m_dir + c.value : c.value ? c.value : "";
        ScopedEnv var(c.var, c.value ? value.c_str() : nullptr);
        int err = -1;
        EXPECT_EQ(c.folder(&err).str(), c.expected);
        EXPECT_EQ(err, 0);
        for (fs::path p = c.expected; p.string().size() > m_dir.size(); p = p.parent_path()) {
            struct stat st {};
            ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
            EXPECT_EQ(st.st_mode & 07777, 0700u) << p;
        }
    }
}

TEST(CriticalSection, TimedLockFailsWhileAnotherThreadHoldsIt)
{
    CCriticalSection cs;
    cs.Lock();
    bool got = true;
    std::thread t([&] { got = cs.Lock(20); });
    t.join();
    EXPECT_FALSE(got);
    cs.Unlock();
    std::thread t2([&] { got = cs.Lock(20); if (got) cs.Unlock(); });
    t2.join();
    EXPECT_TRUE(got);
}

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "ScopedEnv.h"
#include "platform/core/Sync.h"
#include "platform/core/UserDirs.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 54321;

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
// pszTmpDir, when given, is the child's TMPDIR.
int LockInChild(DWORD nTimeoutMs, const char* pszTmpDir = nullptr)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (pszTmpDir) ::setenv("TMPDIR", pszTmpDir, 1);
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

TEST_F(NamedLock, TheLockFileLivesInThePrivateRuntimeDirectory)
{
    CMutex mutex(FALSE, "MirvantaTestMutex");
    CSingleLock lock(&mutex);
    ASSERT_TRUE(lock.Lock(100));
    EXPECT_EQ(mutex.GetLockPath().str(), m_dir + "/MirvantaTestMutex.lock");
}

TEST_F(NamedLock, AWorldWritableRuntimeDirectoryIsNotTrusted)
{
    ::chmod(m_dir.c_str(), 0777);
    EXPECT_EQ(UserLockDir().str(), m_dir + "/cache/mirvanta");
}

// Without a usable runtime folder, a temporary folder that is missing, a link or someone else's
// once switched the lock off, and two starts with different TMPDIR both ran. The cache folder is
// the same for every start of the user's.
TEST_F(NamedLock, WithoutARuntimeFolderEveryStartMeetsAtOneLockInTheCacheFolder)
{
    const std::string uidFolder = "/mirvanta-" + std::to_string(::geteuid());
    const std::string tmpLink = MakeFolder("tmp-link");
    fs::create_directory_symlink(MakeFolder("elsewhere"), tmpLink + uidFolder);
    const std::string tmpForeign = MakeFolder("tmp-foreign");
    MakeFolder("tmp-foreign" + uidFolder);
    const bool bForeign = ::chown((tmpForeign + uidFolder).c_str(), kOtherUser, kOtherUser) == 0;
    const struct { const char* what; std::string parentTmp, childTmp; } cases[] = {
        {"the temporary folder is missing", m_dir + "/missing", m_dir + "/missing"},
        {"our folder in it is a link", tmpLink, tmpLink},
        {"our folder in it is someone else's", bForeign ? tmpForeign : tmpLink, bForeign ? tmpForeign : tmpLink},
        {"two starts with different temporary folders", MakeFolder("tmp-a"), MakeFolder("tmp-b")},
    };
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv tmp("TMPDIR", c.parentTmp);
        CMutex mutex(FALSE, "MirvantaTestMutex");
        CSingleLock lock(&mutex);
        ASSERT_TRUE(lock.Lock(100));
        EXPECT_EQ(mutex.GetLockPath().str(), m_dir + "/cache/mirvanta/MirvantaTestMutex.lock");
        EXPECT_EQ(LockInChild(100, c.childTmp.c_str()), 1);
    }
}

// A lock that guards nothing must not be granted: Lock fails and says why.
TEST_F(NamedLock, WhenNoLockFileCanBeHadTheLockIsNotGranted)
{
    std::ofstream(m_dir + "/file") << "x";
    fs::create_directory_symlink(MakeFolder("private"), MakeFolder("linked") + "/mirvanta");
    MakeFolder("theirs/mirvanta");
    const bool bForeign = ::chown((m_dir + "/theirs/mirvanta").c_str(), kOtherUser, kOtherUser) == 0;
    MakeFolder("shared/mirvanta", 0777);
    const struct { const char* what; std::string cacheHome; } cases[] = {
        {"the cache home is under a file", m_dir + "/file/cache"},
        {"the program's cache folder is a link", m_dir + "/linked"},
        {"the program's cache folder is someone else's", bForeign ? m_dir + "/theirs" : m_dir + "/linked"},
        {"the program's cache folder is writable by all", m_dir + "/shared"},
    };
    ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv cache("XDG_CACHE_HOME", c.cacheHome);
        CMutex mutex(FALSE, "MirvantaTestMutex");
        CSingleLock lock(&mutex);
        EXPECT_FALSE(lock.Lock(100));
        EXPECT_NE(mutex.GetLockFileError(), 0);
    }
}

// The XDG rules: an absolute XDG_CACHE_HOME / XDG_DATA_HOME, else the usual folder in the home;
// what is made is private.
TEST_F(NamedLock, TheUserFoldersFollowTheXdgVariablesElseTheHome)
{
    ScopedEnv home("HOME", m_dir + "/home");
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

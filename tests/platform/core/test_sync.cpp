#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Sync.h"

namespace {

// A private runtime directory for the test, as a desktop session has.
class NamedLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/mirvanta-lock-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        ::setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    }
    void TearDown() override { std::system(("rm -rf " + m_dir).c_str()); }
    std::string m_dir;
};

// Forks a child that takes the lock and reports through its exit code: 0 got it, 1 refused.
// The child measures its own wait and fails with 2 if a refusal took far longer than asked.
int LockInChild(DWORD nTimeoutMs)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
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
    EXPECT_EQ(mutex.GetLockPath().str(), m_dir + "/MirvantaTestMutex.lock");
}

TEST_F(NamedLock, AWorldWritableRuntimeDirectoryIsNotTrusted)
{
    ::chmod(m_dir.c_str(), 0777);
    const CString dir = UserRuntimeDir();
    EXPECT_NE(dir.str(), m_dir);
    if (!dir.IsEmpty()) {
        struct stat st {};
        ASSERT_EQ(::stat(dir, &st), 0);
        EXPECT_EQ(st.st_mode & 077, 0u);
        EXPECT_EQ(st.st_uid, ::geteuid());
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

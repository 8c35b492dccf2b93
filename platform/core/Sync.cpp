#include "Sync.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <utility>

#include "UserDirs.h"

BOOL CCriticalSection::Lock(DWORD nTimeoutMs)
{
    if (nTimeoutMs == INFINITE) return Lock();
    return m_mutex.try_lock_for(std::chrono::milliseconds(nTimeoutMs)) ? TRUE : FALSE;
}

CMutex::CMutex(BOOL bInitiallyOwn, const char* pszName) : m_strName(pszName)
{
    if (bInitiallyOwn) Lock(INFINITE);
}

CMutex::~CMutex()
{
    if (m_bHeld) Unlock();
}

BOOL CMutex::Lock(DWORD nTimeoutMs)
{
    using clock = std::chrono::steady_clock;
    const bool bForever = nTimeoutMs == INFINITE;
    const auto deadline = clock::now() + std::chrono::milliseconds(bForever ? 0 : nTimeoutMs);
    if (bForever) m_local.lock();
    else if (!m_local.try_lock_until(deadline)) return FALSE;
    if (!m_strName.IsEmpty() && !LockFile(deadline, bForever)) {
        m_local.unlock();
        return FALSE;
    }
    m_bHeld = true;
    return TRUE;
}

bool CMutex::LockFile(std::chrono::steady_clock::time_point deadline, bool bWaitForever)
{
    // The folder is looked up at every lock: the environment may change before the program runs.
    const CString dir = UserLockDir(&m_nFileError);
    if (dir.IsEmpty()) return false;
    m_strPath.Format("%s/%s.lock", dir.c_str(), m_strName.c_str());
    m_fd = ::open(m_strPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_nFileError = errno;
        return false;
    }
    // flock has no timed wait: poll it briefly until the deadline.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const bool bGiveUp = (err != EWOULDBLOCK && err != EINTR) ||
                             (!bWaitForever && std::chrono::steady_clock::now() >= deadline);
        if (bGiveUp) {
            ::close(std::exchange(m_fd, -1));
            if (err != EWOULDBLOCK && err != EINTR) m_nFileError = err;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

BOOL CMutex::Unlock()
{
    if (!m_bHeld) return FALSE;
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));  // closing gives the lock back
    m_bHeld = false;
    m_local.unlock();
    return TRUE;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject)
{
    if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

BOOL CSingleLock::Lock(DWORD nTimeoutMs)
{
    if (m_bAcquired) return TRUE;
    m_bAcquired = m_pObject && m_pObject->Lock(nTimeoutMs);
    return m_bAcquired ? TRUE : FALSE;
}

BOOL CSingleLock::Unlock()
{
    if (!m_bAcquired) return TRUE;
    m_bAcquired = false;
    return m_pObject->Unlock();
}

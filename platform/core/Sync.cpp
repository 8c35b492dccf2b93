#include "Sync.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

BOOL CCriticalSection::Lock(DWORD nTimeoutMs)
{
    if (nTimeoutMs == INFINITE) return Lock();
    return m_mutex.try_lock_for(std::chrono::milliseconds(nTimeoutMs)) ? TRUE : FALSE;
}

// A directory is safe for our lock files when we own it and nobody else may write to it.
static bool IsPrivateDir(const char* path)
{
    struct stat st {};
    if (::lstat(path, &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

CString UserRuntimeDir()
{
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && IsPrivateDir(xdg)) return CString(xdg);
    const char* tmp = std::getenv("TMPDIR");
    CString dir;
    dir.Format("%s/mirvanta-%u", (tmp && *tmp) ? tmp : "/tmp", static_cast<unsigned>(::geteuid()));
    if (::mkdir(dir, 0700) != 0 && errno != EEXIST) return CString();
    // Someone else may have made it first: use it only if it is really ours and private.
    return IsPrivateDir(dir) ? dir : CString();
}

CMutex::CMutex(BOOL bInitiallyOwn, const char* pszName)
{
    if (pszName && *pszName) {
        const CString dir = UserRuntimeDir();
        if (!dir.IsEmpty()) {
            m_strPath.Format("%s/%s.lock", dir.c_str(), pszName);
            m_fd = ::open(m_strPath, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        }
    }
    if (bInitiallyOwn) Lock(INFINITE);
}

CMutex::~CMutex()
{
    if (m_bHeld) Unlock();
    if (m_fd >= 0) ::close(m_fd);
}

BOOL CMutex::Lock(DWORD nTimeoutMs)
{
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(nTimeoutMs == INFINITE ? 0 : nTimeoutMs);
    if (nTimeoutMs == INFINITE) m_local.lock();
    else if (!m_local.try_lock_until(deadline)) return FALSE;
    if (!m_strPath.IsEmpty() && m_fd < 0) {  // a name was asked for but no safe place exists
        m_local.unlock();
        return FALSE;
    }
    if (m_fd >= 0) {
        // flock has no timed wait: poll it briefly until the deadline.
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) { m_local.unlock(); return FALSE; }
            if (nTimeoutMs != INFINITE && clock::now() >= deadline) { m_local.unlock(); return FALSE; }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    m_bHeld = true;
    return TRUE;
}

BOOL CMutex::Unlock()
{
    if (!m_bHeld) return FALSE;
    if (m_fd >= 0) ::flock(m_fd, LOCK_UN);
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

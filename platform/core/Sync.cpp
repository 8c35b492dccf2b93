#include "Sync.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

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

namespace {

// The uid of whoever holds the lock named by addr, or -1 when that cannot be told.
long HolderOf(const sockaddr_un& addr, socklen_t nLength)
{
    // Non-blocking: a holder's queue of connections never taken must not hold this one up.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    ucred cred {};
    socklen_t nCred = sizeof cred;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), nLength) == 0 &&
                    ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &nCred) == 0;
    ::close(fd);
    return ok ? static_cast<long>(cred.uid) : -1;
}

}  // namespace

bool CMutex::LockFile(std::chrono::steady_clock::time_point deadline, bool bWaitForever)
{
    // An abstract socket name, keyed on the user alone: the environment (runtime folder, home,
    // temporary folder) may differ from one start to the next, the user does not. The kernel
    // gives the name back when the process ends, however it ends.
    m_nFileError = 0;
    m_strPath.Format("@mirvanta-%u-%s", static_cast<unsigned>(::geteuid()), m_strName.c_str());
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const std::string name = m_strPath.str().substr(1);
    if (name.size() + 1 > sizeof addr.sun_path) {
        m_nFileError = ENAMETOOLONG;
        return false;
    }
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const auto nLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        m_nFileError = errno;
        return false;
    }
    auto giveUp = [&](int err) {
        ::close(std::exchange(m_fd, -1));
        m_nFileError = err;
        return false;
    };
    // There is no timed bind: try it briefly until the deadline.
    for (bool bAsked = false; ::bind(m_fd, reinterpret_cast<const sockaddr*>(&addr), nLength) != 0; bAsked = true) {
        if (errno != EADDRINUSE) return giveUp(errno);
        // Another user's process squatting on the name guards nothing of ours.
        const long holder = bAsked ? -1 : HolderOf(addr, nLength);
        if (holder >= 0 && holder != static_cast<long>(::geteuid())) return giveUp(EADDRINUSE);
        if (!bWaitForever && std::chrono::steady_clock::now() >= deadline) return giveUp(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Listening lets the next one ask who holds the name; the connections are never taken.
    if (::listen(m_fd, SOMAXCONN) != 0) return giveUp(errno);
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

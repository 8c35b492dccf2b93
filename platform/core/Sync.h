#pragma once
// Locks: an in-process critical section and a named lock shared between processes.
#include <mutex>

#include "CString.h"
#include "WinTypes.h"

class CSyncObject {
public:
    virtual ~CSyncObject() = default;
    // Waits at most nTimeoutMs milliseconds (INFINITE waits for ever).
    virtual BOOL Lock(DWORD nTimeoutMs) = 0;
    virtual BOOL Unlock() = 0;
};

constexpr DWORD INFINITE = 0xFFFFFFFF;

class CCriticalSection : public CSyncObject {
public:
    BOOL Lock() { m_mutex.lock(); return TRUE; }
    BOOL Lock(DWORD nTimeoutMs) override;
    BOOL Unlock() override { m_mutex.unlock(); return TRUE; }

private:
    std::recursive_timed_mutex m_mutex;
};

// A named lock held across processes of the same user: an advisory lock on a file in the user's
// private runtime directory. Not owned at construction.
class CMutex : public CSyncObject {
public:
    CMutex(BOOL bInitiallyOwn = FALSE, const char* pszName = nullptr);
    ~CMutex() override;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    BOOL Lock(DWORD nTimeoutMs) override;
    BOOL Unlock() override;
    // Where the lock file lives; empty for an unnamed mutex.
    const CString& GetLockPath() const { return m_strPath; }

private:
    CString m_strPath;
    int m_fd = -1;
    bool m_bHeld = false;
    std::timed_mutex m_local;  // unnamed mutexes, and the in-process side of named ones
};

class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD nTimeoutMs = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSyncObject* m_pObject;
    bool m_bAcquired = false;
};

// The per-user directory for runtime files (XDG_RUNTIME_DIR when it is private, else a private
// folder made for this user under the temporary directory). Empty when none can be had safely.
CString UserRuntimeDir();

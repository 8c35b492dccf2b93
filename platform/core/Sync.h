#pragma once
// Locks: an in-process critical section and a named lock shared between processes.
#include <chrono>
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

// A named lock held across processes of the same user, whatever their environment: an abstract
// Unix socket named by the user id and the name, bound while the lock is held. Not owned at
// construction.
class CMutex : public CSyncObject {
public:
    CMutex(BOOL bInitiallyOwn = FALSE, const char* pszName = nullptr);
    ~CMutex() override;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    BOOL Lock(DWORD nTimeoutMs) override;
    BOOL Unlock() override;
    // The socket name of the last Lock ("@mirvanta-UID-NAME"); empty for an unnamed mutex.
    const CString& GetLockPath() const { return m_strPath; }
    // After a Lock that failed: 0 when another process of the user's has the lock, else why the
    // lock could not be had at all (an errno value; EADDRINUSE: another user holds the name).
    int GetLockFileError() const { return m_nFileError; }

private:
    // Takes the socket name, waiting until deadline at most (for ever when bWaitForever).
    bool LockFile(std::chrono::steady_clock::time_point deadline, bool bWaitForever);

    CString m_strName;
    CString m_strPath;
    int m_fd = -1;
    int m_nFileError = 0;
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

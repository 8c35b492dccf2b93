#pragma once
// Byte streams under an archive: a file on disk and a block of memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CString.h"
#include "WinTypes.h"

// Thrown when a file cannot be opened, read or written.
class CFileException {
public:
    // notRegularFile: a folder, a pipe, a device or a socket, where a file's bytes belong.
    enum Cause { none, fileNotFound, accessDenied, genericException, diskFull, endOfFile, notRegularFile, tooLarge };
    CFileException(Cause cause, CString strFileName, int nOsError = 0)
        : m_cause(cause), m_strFileName(std::move(strFileName)), m_lOsError(nOsError) {}
    // The cause an errno value stands for.
    static Cause OsErrorToException(int nOsError);
    // What went wrong, in words: "a folder, not a file".
    std::string Reason() const;
    Cause m_cause;
    CString m_strFileName;
    int m_lOsError;
    unsigned m_nFileType = 0;  // notRegularFile: what stands there instead (S_IFDIR, S_IFIFO, ...)
};

class CFile {
public:
    enum OpenFlags : UINT { modeRead = 0x0, modeWrite = 0x1, modeReadWrite = 0x2, modeCreate = 0x1000 };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens regular files only. Returns FALSE and fills pError (when given) if the file cannot be
    // opened.
    virtual BOOL Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* pBuf, UINT nCount);
    virtual void Write(const void* pBuf, UINT nCount);
    virtual std::uint64_t Seek(std::int64_t lOff, UINT nFrom);
    virtual std::uint64_t GetLength() const;
    virtual std::uint64_t GetPosition() const;
    virtual void Flush();
    virtual void Close();
    const CString& GetFilePath() const { return m_strFileName; }

private:
    std::FILE* m_pFile = nullptr;
    CString m_strFileName;
};

// Opens pszFileName with the open(2) flags, only if it is a regular file: a folder, a named pipe,
// a device or a socket is refused without waiting on it, and O_TRUNC cuts only a regular file.
// The file descriptor, or -1 with *pError set when given.
int OpenRegularFile(const char* pszFileName, int nFlags, CFileException* pError = nullptr);

// Reads the whole of the regular file pszFileName names into bytes. A folder, a named pipe, a device
// or a socket is refused without waiting on it, and so is a file longer than nMaxBytes. False, with
// *pError set when given, when the bytes cannot be had.
bool ReadFileContents(const char* pszFileName, std::string& bytes, CFileException* pError = nullptr,
                      std::size_t nMaxBytes = SIZE_MAX);
// The same, with the failure in words: "cannot read PATH (REASON)".
bool ReadFileContents(const std::string& path, std::string& bytes, std::string* pError, std::size_t nMaxBytes = SIZE_MAX);

// A file in memory: either growing (writing) or attached to caller-owned bytes (reading).
class CMemFile : public CFile {
public:
    explicit CMemFile(UINT nGrowBytes = 1024) : m_nGrowBytes(nGrowBytes) {}
    CMemFile(const BYTE* pBuffer, UINT nBufferSize, UINT nGrowBytes = 0) { Attach(pBuffer, nBufferSize, nGrowBytes); }

    // Reads from the given bytes without copying them; a grow size of 0 makes the file read-only.
    void Attach(const BYTE* pBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    const BYTE* Detach();

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return FALSE; }
    UINT Read(void* pBuf, UINT nCount) override;
    void Write(const void* pBuf, UINT nCount) override;
    std::uint64_t Seek(std::int64_t lOff, UINT nFrom) override;
    std::uint64_t GetLength() const override;
    std::uint64_t GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    void Close() override;

    // The bytes written so far (growing files).
    const std::vector<BYTE>& Data() const { return m_owned; }

private:
    UINT m_nGrowBytes = 1024;
    const BYTE* m_pAttached = nullptr;
    std::size_t m_nAttachedSize = 0;
    std::vector<BYTE> m_owned;
    std::size_t m_nPosition = 0;
};

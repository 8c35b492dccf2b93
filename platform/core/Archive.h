#pragma once
// Little-endian binary archive over a CFile, with MFC's length-prefixed string encoding.
#include <cstdint>

#include "CString.h"
#include "WinTypes.h"

class CFile;

// Thrown when an archive runs past the end of its file or meets a malformed string.
class CArchiveException {
public:
    enum Cause { none, endOfFile, badSchema, genericException };
    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    Cause m_cause;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}
    ~CArchive() = default;
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_nMode & load; }
    bool IsStoring() const { return !IsLoading(); }
    CFile* GetFile() const { return m_pFile; }
    // Writes out anything buffered; archives here write through, so this only flushes the file.
    void Flush();
    void Close() { Flush(); }

    // Reads up to nMax bytes; returns how many came back (fewer only at the end of the file).
    UINT Read(void* pBuf, UINT nMax);
    void Write(const void* pBuf, UINT nCount);

    // Integers of a given width: stored truncated to the width, loaded sign-extended.
    void WriteInt(std::int64_t value, int nBytes);
    std::int32_t ReadInt(int nBytes);

    // MFC's CString encoding: a length byte below 255, else 0xFF and a 16-bit length below 0xFFFE,
    // else 0xFF 0xFFFF and a 32-bit length; then the characters, no terminator.
    void WriteString(const CString& s);
    CString ReadString();

    CArchive& operator<<(const CString& s) { WriteString(s); return *this; }
    CArchive& operator>>(CString& s) { s = ReadString(); return *this; }

private:
    void ReadExact(void* pBuf, UINT nCount);

    CFile* m_pFile;
    UINT m_nMode;
};

/*
 * Provides the byte streams under an archive and the file checks behind them. OpenRegularFile
 * opens with open(2) and checks the type with fstat before anything is truncated or blocks. CFile
 * wraps the checked descriptor in a stdio stream, and every failure becomes a CFileException whose
 * cause is mapped from errno. ReadFileContents reads a whole file under a size cap. CMemFile
 * serves either attached, read-only bytes or a growing vector of its own.
 */
#include "File.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::~CFile()
{
    // Errors from this close are dropped, unlike in Close, which throws them.
    if (m_pFile) std::fclose(m_pFile);
}

CFileException::Cause CFileException::OsErrorToException(int nOsError)
{
    switch (nOsError) {
    case ENOENT: return CFileException::fileNotFound;
    case EACCES:
    case EPERM: return CFileException::accessDenied;
    case EISDIR:
    case ENXIO: return CFileException::notRegularFile;  // ENXIO: a socket, or a pipe nobody reads
    case ENOSPC: return CFileException::diskFull;
    // Any errno not listed here becomes genericException.
    default: return CFileException::genericException;
    }
}

std::string CFileException::Reason() const
{
    const char* what = nullptr;
    switch (m_cause) {
    case notRegularFile:
        what = m_nFileType == S_IFDIR ? "a folder, not a file"
             : m_nFileType == S_IFIFO ? "a named pipe, not a file"
             : m_nFileType == S_IFCHR || m_nFileType == S_IFBLK ? "a device, not a file"
             : m_nFileType == S_IFSOCK ? "a socket, not a file"
                                       : "not a regular file";
        break;
    case tooLarge: what = "too large"; break;
    // Other causes use the system's text when an OS error is known.
    default: what = m_lOsError ? std::strerror(m_lOsError) : "cannot be read or written"; break;
    }
    return what;
}

int OpenRegularFile(const char* pszFileName, int nFlags, CFileException* pError)
{
    int fd = -1;
    // This closes any descriptor already opened and fills pError. For notRegularFile it records
    // the S_IFMT bits: the bits passed in, else from stat on the name, else 0.
    auto fail = [&](CFileException::Cause cause, int err, unsigned nFileType = 0) {
        if (fd >= 0) ::close(fd);
        if (pError) *pError = CFileException(cause, pszFileName, err);
        if (pError && cause == CFileException::notRegularFile) {
            struct stat there {};
            pError->m_nFileType = nFileType ? nFileType : ::stat(pszFileName, &there) == 0 ? there.st_mode & S_IFMT : 0;
        }
        return -1;
    };
    // errno is read when the lambda runs, right after the call that failed.
    auto failOs = [&] { return fail(CFileException::OsErrorToException(errno), errno); };
    // Non-blocking, so that a pipe or a device cannot hold the open up before it is refused.
    fd = ::open(pszFileName, (nFlags & ~O_TRUNC) | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return failOs();
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failOs();
    // A folder carries EISDIR; other types carry 0, so Reason words them by type.
    if (!S_ISREG(st.st_mode))
        return fail(CFileException::notRegularFile, S_ISDIR(st.st_mode) ? EISDIR : 0, st.st_mode & S_IFMT);
    // Truncated only now that it is known to be a regular file.
    if ((nFlags & O_TRUNC) && ::ftruncate(fd, 0) != 0) return failOs();
    // Blocking is restored so that later reads wait as usual.
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return failOs();
    return fd;
}

BOOL CFile::Open(const char* pszFileName, UINT nOpenFlags, CFileException* pError)
{
    // This may throw if closing the previous file fails.
    Close();
    m_strFileName = pszFileName;
    const bool bCreate = nOpenFlags & modeCreate;
    const bool bReadWrite = nOpenFlags & modeReadWrite;
    const bool bWrite = bCreate || (nOpenFlags & modeWrite);
    // For example, modeCreate gives O_WRONLY|O_CREAT|O_TRUNC with "wb", and
    // modeReadWrite|modeCreate gives O_RDWR|O_CREAT|O_TRUNC with "r+b".
    const int flags = (bReadWrite ? O_RDWR : bWrite ? O_WRONLY : O_RDONLY) | (bCreate ? O_CREAT | O_TRUNC : 0);
    const int fd = OpenRegularFile(pszFileName, flags, pError);
    if (fd < 0) return FALSE;
    m_pFile = ::fdopen(fd, bReadWrite ? "r+b" : bWrite ? "wb" : "rb");
    // No FILE owns the descriptor yet, so it is closed here.
    if (!m_pFile) {
        const int err = errno;
        ::close(fd);
        if (pError) *pError = CFileException(CFileException::OsErrorToException(err), m_strFileName, err);
        return FALSE;
    }
    return TRUE;
}

UINT CFile::Read(void* pBuf, UINT nCount)
{
    if (!m_pFile) throw CFileException(CFileException::genericException, m_strFileName, EBADF);
    const size_t n = std::fread(pBuf, 1, nCount, m_pFile);
    // A short read without a stream error is the end of the file; at the end, 0 is returned.
    if (n < nCount && std::ferror(m_pFile))
        throw CFileException(CFileException::genericException, m_strFileName, errno);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* pBuf, UINT nCount)
{
    if (!m_pFile) throw CFileException(CFileException::genericException, m_strFileName, EBADF);
    // For example, ENOSPC from a short write is thrown as diskFull.
    if (std::fwrite(pBuf, 1, nCount, m_pFile) != nCount) {
        const int err = errno;
        throw CFileException(CFileException::OsErrorToException(err), m_strFileName, err);
    }
}

std::uint64_t CFile::Seek(std::int64_t lOff, UINT nFrom)
{
    if (!m_pFile || std::fseek(m_pFile, lOff, nFrom == begin ? SEEK_SET : nFrom == end ? SEEK_END : SEEK_CUR) != 0)
        throw CFileException(CFileException::genericException, m_strFileName, errno);
    return GetPosition();
}

std::uint64_t CFile::GetLength() const
{
    if (!m_pFile) return 0;
    struct stat st {};
    // This is the size the kernel reports, so bytes still in the stdio buffer are not counted.
    if (::fstat(fileno(m_pFile), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t CFile::GetPosition() const
{
    if (!m_pFile) return 0;
    const long pos = std::ftell(m_pFile);
    // An ftell failure reads as position 0.
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

void CFile::Flush()
{
    if (m_pFile && std::fflush(m_pFile) != 0) {
        const int err = errno;
        throw CFileException(CFileException::OsErrorToException(err), m_strFileName, err);
    }
}

void CFile::Close()
{
    if (!m_pFile) return;
    std::FILE* f = m_pFile;
    // The pointer is cleared first, so after a failed fclose the destructor does not close it
    // again.
    m_pFile = nullptr;
    if (std::fclose(f) != 0) {
        const int err = errno;
        throw CFileException(CFileException::OsErrorToException(err), m_strFileName, err);
    }
}

bool ReadFileContents(const char* pszFileName, std::string& bytes, CFileException* pError, std::size_t nMaxBytes)
{
    CFile file;
    CFileException e(CFileException::none, pszFileName);
    try {
        // The open failure is thrown, so every failure leaves through the one catch.
        if (!file.Open(pszFileName, CFile::modeRead, &e)) throw e;
        if (file.GetLength() > nMaxBytes) throw CFileException(CFileException::tooLarge, pszFileName, EFBIG);
        bytes.clear();
        // Read to the end, not to the length seen at the start: the file may grow meanwhile.
        char chunk[65536];
        while (const UINT n = file.Read(chunk, sizeof chunk)) {
            // This checks again while reading: with a cap of 100, a file that grows from 90 to 150
            // bytes passes the first check and fails here.
            if (bytes.size() + n > nMaxBytes) throw CFileException(CFileException::tooLarge, pszFileName, EFBIG);
            bytes.append(chunk, n);
        }
        return true;
    } catch (const CFileException& failure) {
        if (pError) *pError = failure;
        // On failure the caller never sees partial bytes.
        bytes.clear();
        return false;
    }
}

bool ReadFileContents(const std::string& path, std::string& bytes, std::string* pError, std::size_t nMaxBytes)
{
    CFileException e(CFileException::none, path.c_str());
    if (ReadFileContents(path.c_str(), bytes, &e, nMaxBytes)) return true;
    // For example, "cannot read /x (a folder, not a file)".
    if (pError) *pError = "cannot read " + path + " (" + e.Reason() + ")";
    return false;
}

void CMemFile::Attach(const BYTE* pBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    m_pAttached = pBuffer;
    // A null buffer gives a length of 0.
    m_nAttachedSize = pBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_owned.clear();
    m_nPosition = 0;
}

const BYTE* CMemFile::Detach()
{
    // The owned vector is kept, so its pointer stays valid until the next write or Close.
    const BYTE* p = m_pAttached ? m_pAttached : m_owned.data();
    m_pAttached = nullptr;
    m_nAttachedSize = 0;
    m_nPosition = 0;
    return p;
}

std::uint64_t CMemFile::GetLength() const
{
    return m_pAttached ? m_nAttachedSize : m_owned.size();
}

UINT CMemFile::Read(void* pBuf, UINT nCount)
{
    const std::size_t len = GetLength();
    // Seek may move past the end; reading there yields 0.
    if (m_nPosition >= len) return 0;
    const std::size_t n = std::min<std::size_t>(nCount, len - m_nPosition);
    std::memcpy(pBuf, (m_pAttached ? m_pAttached : m_owned.data()) + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* pBuf, UINT nCount)
{
    // An attached buffer, or a grow size of 0, makes writes throw accessDenied.
    if (m_pAttached || m_nGrowBytes == 0)
        throw CFileException(CFileException::accessDenied, "memory file", EROFS);
    // A write past the end zero-fills the gap: at position 10 of 4 bytes, writing 2 makes 12
    // bytes, with bytes 4 to 9 zero.
    if (m_nPosition + nCount > m_owned.size()) m_owned.resize(m_nPosition + nCount);
    std::memcpy(m_owned.data() + m_nPosition, pBuf, nCount);
    m_nPosition += nCount;
}

std::uint64_t CMemFile::Seek(std::int64_t lOff, UINT nFrom)
{
    const std::int64_t base = nFrom == begin ? 0 : nFrom == end ? static_cast<std::int64_t>(GetLength())
                                                                : static_cast<std::int64_t>(m_nPosition);
    const std::int64_t pos = base + lOff;
    // Only a negative position is refused; a position past the end is kept.
    if (pos < 0) throw CFileException(CFileException::genericException, "memory file", EINVAL);
    m_nPosition = static_cast<std::size_t>(pos);
    return m_nPosition;
}

void CMemFile::Close()
{
    m_pAttached = nullptr;
    m_nAttachedSize = 0;
    // Close discards the written bytes, so Data() is empty afterwards.
    m_owned.clear();
    m_nPosition = 0;
}

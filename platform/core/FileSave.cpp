#include "FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "File.h"

namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows
constexpr gid_t kAnyGroup = static_cast<gid_t>(-1);
constexpr std::size_t kCopyChunkBytes = 65536;

// Every failure of one save names the path the user gave.
class SaveError {
public:
    explicit SaveError(const char* pszName) : m_pszName(pszName) {}
    [[noreturn]] void Os(int err) const { throw CFileException(CFileException::OsErrorToException(err), m_pszName, err); }
    [[noreturn]] void NotRegular(int err) const { throw CFileException(CFileException::notRegularFile, m_pszName, err); }

private:
    const char* m_pszName;
};

class UniqueFd {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Close(); }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return m_fd; }
    int Close() { return m_fd < 0 ? 0 : ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The path at the end of a chain of symbolic links (the path itself when it is none).
std::string FollowLinks(std::string path, const SaveError& error)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n < 0) error.Os(errno);
        if (n == static_cast<ssize_t>(sizeof target)) error.Os(ENAMETOOLONG);
        const std::string to(target, static_cast<std::size_t>(n));
        path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
    }
    error.Os(ELOOP);
}

// Why the file may not be written, or 0. Root may write anything, so for root the mode bits alone
// say whether the file is meant to be written.
int WriteRefusal(const std::string& path, const struct stat& st)
{
    if (::geteuid() == 0) return (st.st_mode & 0222) == 0 ? EACCES : 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// Whether the target may be written, and what it is now: false when there is none yet.
bool CheckTarget(const std::string& target, struct stat& st, const SaveError& error)
{
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) error.Os(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) error.NotRegular(S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (const int err = WriteRefusal(target, st)) error.Os(err);
    return true;
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void WriteAll(int fd, std::span<const BYTE> bytes, const SaveError& error)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error.Os(errno);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

// Reads up to buf's size; fewer only at the end.
std::size_t ReadSome(int fd, std::span<BYTE> buf, const SaveError& error)
{
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) error.Os(errno);
    }
}

std::vector<BYTE> ReadAll(int fd, const SaveError& error)
{
    std::vector<BYTE> bytes;
    std::vector<BYTE> buf(kCopyChunkBytes);
    while (const std::size_t n = ReadSome(fd, buf, error)) bytes.insert(bytes.end(), buf.begin(), buf.begin() + n);
    return bytes;
}

// The rename is done by now: a folder that cannot be flushed (some file systems refuse) leaves
// nothing to undo, so its failure is not reported.
void SyncFolder(const std::string& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// A file for the new bytes where the target's folder takes none: unnamed, in the temporary folder.
int UnnamedTempFile()
{
    const char* env = std::getenv("TMPDIR");
    const std::string folder = env && env[0] == '/' ? env : "/tmp";
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    std::string path = folder + "/.mirvanta-save-XXXXXX";  // a file system without unnamed files
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(path.c_str());
    return named;
}

// "NAME~" holding bytes, renamed into place whole; false when the folder takes no new file.
bool KeepBackup(const std::string& target, std::span<const BYTE> bytes, mode_t mode, const SaveError& error)
{
    std::string tmp = FolderOf(target) + "/.mirvanta-save-XXXXXX";
    UniqueFd fd(::mkostemp(tmp.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    struct RemoveUnlessRenamed {
        const std::string& path;
        bool bRenamed = false;
        ~RemoveUnlessRenamed() { if (!bRenamed) ::unlink(path.c_str()); }
    } guard{tmp};
    try {
        if (::fchmod(fd.get(), mode) != 0) error.Os(errno);
        WriteAll(fd.get(), bytes, error);
        if (::fsync(fd.get()) != 0 || fd.Close() != 0) error.Os(errno);
    } catch (const CFileException&) {
        return false;  // no room for a copy: the old bytes stay in memory
    }
    const std::string backup = target + "~";
    if (::rename(tmp.c_str(), backup.c_str()) != 0) return false;
    guard.bRenamed = true;
    return true;
}

// Puts the bytes read from source over the file fd, and cuts it to their length.
void CopyOver(int fd, int source, const SaveError& error)
{
    if (::lseek(fd, 0, SEEK_SET) != 0 || ::lseek(source, 0, SEEK_SET) != 0) error.Os(errno);
    std::vector<BYTE> buf(kCopyChunkBytes);
    while (const std::size_t n = ReadSome(source, buf, error)) WriteAll(fd, std::span(buf).first(n), error);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd, end) != 0 || ::fsync(fd) != 0) error.Os(errno);
}

void Overwrite(int fd, std::span<const BYTE> bytes, const SaveError& error)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) error.Os(errno);
    WriteAll(fd, bytes, error);
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) error.Os(errno);
}

// Keeps the file itself (its other names, its owner): the old bytes are kept aside, then the new
// ones from source are written over them. If that fails half-way, the old bytes are put back.
void WriteInPlace(const std::string& target, const struct stat& seen, int source, const SaveError& error)
{
    const UniqueFd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) error.Os(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) error.Os(errno);
    if (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) error.Os(EAGAIN);  // replaced meanwhile
    const std::vector<BYTE> old = ReadAll(fd.get(), error);
    // A copy of someone else's file stays private to whoever saved it.
    KeepBackup(target, old, st.st_uid == ::geteuid() ? (st.st_mode & 0666) : 0600, error);
    try {
        CopyOver(fd.get(), source, error);
    } catch (const CFileException&) {
        Overwrite(fd.get(), old, error);  // the same room the old bytes had
        throw;
    }
}

}  // namespace

CSaveFile::CSaveFile(const char* pszPathName) : m_strName(pszPathName)
{
    const SaveError error(m_strName.c_str());
    m_strTarget = FollowLinks(m_strName, error);
    struct stat st {};
    const bool bExists = CheckTarget(m_strTarget, st, error);
    std::string tmp = FolderOf(m_strTarget) + "/.mirvanta-save-XXXXXX";
    m_fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (m_fd >= 0) {
        m_strTemp = tmp;
        return;
    }
    const int err = errno;
    if (bExists) m_fd = UnnamedTempFile();  // the file is written in place at the end
    if (m_fd < 0) error.Os(err);
}

CSaveFile::~CSaveFile()
{
    if (m_fd >= 0) ::close(m_fd);
    if (!m_strTemp.empty()) ::unlink(m_strTemp.c_str());
}

void CSaveFile::Write(std::span<const BYTE> bytes)
{
    WriteAll(m_fd, bytes, SaveError(m_strName.c_str()));
    m_nLength += bytes.size();
}

void CSaveFile::WriteAt(std::uint64_t nOffset, std::span<const BYTE> bytes)
{
    const SaveError error(m_strName.c_str());
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(m_fd, bytes.data(), bytes.size(), static_cast<off_t>(nOffset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error.Os(errno);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
        nOffset += static_cast<std::uint64_t>(n);
    }
}

void CSaveFile::Commit()
{
    const SaveError error(m_strName.c_str());
    if (m_fd < 0) error.Os(EBADF);
    if (::fsync(m_fd) != 0) error.Os(errno);
    struct stat st {};
    const bool bExists = CheckTarget(m_strTarget, st, error);
    if (!m_strTemp.empty()) {
        // A rename makes a new file: other names of the old one would keep the old bytes, and the
        // new one would belong to whoever saves.
        const bool bRenameKeepsTheFile = !bExists || (st.st_nlink == 1 && st.st_uid == ::geteuid());
        const bool bGroupKept = !bExists || ::fchown(m_fd, kAnyGroup, st.st_gid) == 0;
        if (bRenameKeepsTheFile && bGroupKept) {
            if (::fchmod(m_fd, bExists ? st.st_mode & 07777 : NewFileMode()) != 0) error.Os(errno);
            if (::close(std::exchange(m_fd, -1)) != 0) error.Os(errno);
            if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0) error.Os(errno);
            m_strTemp.clear();
            SyncFolder(FolderOf(m_strTarget));
            return;
        }
    }
    if (!bExists) error.Os(ENOENT);  // gone while the new bytes were written elsewhere
    WriteInPlace(m_strTarget, st, m_fd, error);
}

void SaveFileContents(const char* pszPathName, std::span<const BYTE> bytes)
{
    CSaveFile file(pszPathName);
    file.Write(bytes);
    file.Commit();
}

bool SaveFileContents(const std::string& path, std::string_view bytes, std::string* pError)
{
    try {
        SaveFileContents(path.c_str(), std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        return true;
    } catch (const CFileException& e) {
        if (pError) *pError = e.Reason();
        return false;
    }
}

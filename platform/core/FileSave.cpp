#include "FileSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "File.h"

namespace {

constexpr int kMaxLinkHops = 40;  // as many as the kernel follows
constexpr gid_t kAnyGroup = static_cast<gid_t>(-1);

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

std::vector<BYTE> ReadAll(int fd, const SaveError& error)
{
    std::vector<BYTE> bytes;
    BYTE buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error.Os(errno);
        if (n == 0) return bytes;
        bytes.insert(bytes.end(), buf, buf + n);
    }
}

// The rename is done by now: a folder that cannot be flushed (some file systems refuse) leaves
// nothing to undo, so its failure is not reported.
void SyncFolder(const std::string& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// Writes bytes to a new file beside target, flushes it to disk and renames it over target.
// Returns false, with nothing changed, when the new file cannot have the group gid.
bool ReplaceByRename(const std::string& target, std::span<const BYTE> bytes, mode_t mode, gid_t gid, const SaveError& error)
{
    std::string tmp = FolderOf(target) + "/.mirvanta-save-XXXXXX";
    UniqueFd fd(::mkstemp(tmp.data()));
    if (fd.get() < 0) error.Os(errno);
    struct RemoveUnlessRenamed {
        const std::string& path;
        bool bRenamed = false;
        ~RemoveUnlessRenamed() { if (!bRenamed) ::unlink(path.c_str()); }
    } guard{tmp};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) error.Os(errno);
    if (gid != kAnyGroup && st.st_gid != gid && ::fchown(fd.get(), kAnyGroup, gid) != 0) return false;
    if (::fchmod(fd.get(), mode) != 0) error.Os(errno);
    WriteAll(fd.get(), bytes, error);
    if (::fsync(fd.get()) != 0) error.Os(errno);
    if (fd.Close() != 0) error.Os(errno);
    if (::rename(tmp.c_str(), target.c_str()) != 0) error.Os(errno);
    guard.bRenamed = true;
    SyncFolder(FolderOf(target));
    return true;
}

void Overwrite(int fd, std::span<const BYTE> bytes, const SaveError& error)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) error.Os(errno);
    WriteAll(fd, bytes, error);
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) error.Os(errno);
    if (::fsync(fd) != 0) error.Os(errno);
}

// Keeps the file itself (its other names, its owner): copies the old bytes to "NAME~", then writes
// over them. If that fails half-way, the old bytes are put back as far as possible.
void WriteInPlace(const std::string& target, const struct stat& seen, std::span<const BYTE> bytes, const SaveError& error)
{
    const UniqueFd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) error.Os(errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) error.Os(errno);
    if (st.st_dev != seen.st_dev || st.st_ino != seen.st_ino) error.Os(EAGAIN);  // replaced meanwhile
    const std::vector<BYTE> old = ReadAll(fd.get(), error);
    // A copy of someone else's file stays private to whoever saved it.
    const mode_t backupMode = st.st_uid == ::geteuid() ? (st.st_mode & 0666) : 0600;
    ReplaceByRename(target + "~", old, backupMode, kAnyGroup, error);
    try {
        Overwrite(fd.get(), bytes, error);
    } catch (const CFileException&) {
        try {
            Overwrite(fd.get(), old, error);
        } catch (const CFileException&) {  // the copy beside it still holds them
        }
        throw;
    }
}

}  // namespace

void SaveFileContents(const char* pszPathName, std::span<const BYTE> bytes)
{
    const SaveError error(pszPathName);
    const std::string target = FollowLinks(pszPathName, error);
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) error.Os(errno);
        ReplaceByRename(target, bytes, NewFileMode(), kAnyGroup, error);
        return;
    }
    if (!S_ISREG(st.st_mode)) error.NotRegular(S_ISDIR(st.st_mode) ? EISDIR : 0);
    if (const int err = WriteRefusal(target, st)) error.Os(err);
    // A rename makes a new file: other names of the old one would keep the old song, and the new
    // one would belong to whoever saves.
    const bool bRenameKeepsTheFile = st.st_nlink == 1 && st.st_uid == ::geteuid();
    if (bRenameKeepsTheFile && ReplaceByRename(target, bytes, st.st_mode & 07777, st.st_gid, error)) return;
    WriteInPlace(target, st, bytes, error);
}

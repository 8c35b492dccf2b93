#include "UserDirs.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

constexpr char kProgramFolder[] = "mirvanta";

// 0 when path is a folder of our own that nobody else may write to, else why not.
int PrivacyProblem(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;  // also a link
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) return EPERM;
    return 0;
}

std::string HomeDir()
{
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    const passwd* pw = ::getpwuid(::geteuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

// The XDG base folder named by the variable, or home/fallback when it is unset or not absolute
// (the XDG rules ignore relative ones); empty without a home.
std::string XdgBase(const char* var, const char* fallback)
{
    if (const char* v = std::getenv(var); v && v[0] == '/') return v;
    const std::string home = HomeDir();
    return home.empty() ? "" : home + "/" + fallback;
}

// Makes the missing folders of path below anchor with mode 0700, as XDG asks for its folders;
// nothing when anchor is no folder (a home that is not there stays not there). The last failure
// other than "exists", or 0.
int MakeFoldersBelow(const std::string& anchor, const std::string& path)
{
    struct stat st {};
    if (::stat(anchor.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    int err = 0;
    for (std::size_t slash = path.find('/', anchor.size() + 1);; slash = path.find('/', slash + 1)) {
        if (::mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) err = errno;
        if (slash == std::string::npos) return err;
    }
}

// Where folders may be made for base: the home when base lies in it, else the folder above base.
std::string AnchorOf(const std::string& base)
{
    const std::string home = HomeDir();
    if (!home.empty() && base.starts_with(home + "/")) return home;
    const std::size_t slash = base.rfind('/');
    return slash == 0 ? "/" : base.substr(0, slash);
}

CString Result(const std::string& path, int err, int* pError)
{
    if (pError) *pError = err;
    return err ? CString() : CString(path);
}

// base/mirvanta, made when missing, if it is private.
CString ProgramFolder(const std::string& base, int* pError)
{
    if (base.empty()) return Result(base, ENOENT, pError);
    const std::string dir = base + "/" + kProgramFolder;
    const int made = MakeFoldersBelow(AnchorOf(base), dir);
    const int err = PrivacyProblem(dir);
    return Result(dir, err == ENOENT && made ? made : err, pError);
}

}  // namespace

CString UserHomeDir()
{
    return HomeDir();
}

CString UserCacheDir(int* pError)
{
    return ProgramFolder(XdgBase("XDG_CACHE_HOME", ".cache"), pError);
}

CString UserDataDir(int* pError)
{
    return ProgramFolder(XdgBase("XDG_DATA_HOME", ".local/share"), pError);
}

CString UserConfigDir(int* pError)
{
    return ProgramFolder(XdgBase("XDG_CONFIG_HOME", ".config"), pError);
}

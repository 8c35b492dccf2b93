#pragma once
// Runs part of a test in a child process, where limits and another user's rights cannot leak into
// the rest of the test program: a full disk (a file size limit) and a folder the user cannot write.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The account a test becomes when it runs as root, so that folder permissions hold.
constexpr uid_t kNobody = 65534;

// Runs fn in a child; its return value is the child's exit status (-1 when it did not exit).
inline int RunInChild(const std::function<int()>& fn)
{
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(fn());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes past nBytes into any file then fail with EFBIG, as on a full disk.
inline void LimitFileSize(rlim_t nBytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{nBytes, nBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Root writes anywhere: in a child, root gives up its rights so that folder permissions hold.
inline bool BecomeNobodyIfRoot()
{
    return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

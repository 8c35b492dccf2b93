/*
 * Forks a child that takes another user's id, then binds and listens on an abstract Unix socket
 * named after one of our locks and waits to be killed. The parent learns through a pipe whether
 * the name is held, and the destructor kills and reaps the child.
 */
#pragma once
// Another user's process holding the socket name of one of our named locks (tests run as root).
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

class LockSquatter {
public:
    static constexpr uid_t kOtherUser = 54321;

    // Holds the name of the lock pszName once Held() is true.
    explicit LockSquatter(const char* pszName)
    {
        const std::string name = "mirvanta-" + std::to_string(::geteuid()) + "-" + pszName;
        int ready[2];
        if (::pipe(ready) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            // sun_path[0] stays 0 from the zeroed addr, which makes this an abstract name: the
            // length counts that byte and the name, with no terminator.
            std::memcpy(addr.sun_path + 1, name.data(), name.size());
            const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::setuid(kOtherUser) != 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 1) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "r", 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        // If the child fails and exits, its end of the pipe closes, read returns 0, and Held()
        // stays false.
        m_bHeld = m_pid > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~LockSquatter()
    {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    LockSquatter(const LockSquatter&) = delete;
    LockSquatter& operator=(const LockSquatter&) = delete;
    bool Held() const { return m_bHeld; }

private:
    pid_t m_pid = -1;
    bool m_bHeld = false;
};

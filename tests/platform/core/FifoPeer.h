#pragma once
// Stands at the other end of a named pipe: whenever a reader waits in open(), it opens the writing
// end and closes it again. Code that wrongly blocks on the pipe then returns, and the test fails
// instead of hanging.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class FifoPeer {
public:
    explicit FifoPeer(std::string path)
        : m_thread([this, path = std::move(path)] {
              while (!m_bStop) {
                  // Succeeds only while a reader has the pipe open.
                  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~FifoPeer()
    {
        m_bStop = true;
        m_thread.join();
    }
    FifoPeer(const FifoPeer&) = delete;
    FifoPeer& operator=(const FifoPeer&) = delete;

private:
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

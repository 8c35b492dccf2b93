#pragma once
// A window-less receiver of posted messages: a thread-safe queue that a tool or a test reads.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "WndBase.h"

struct QueuedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CMessageQueueWnd : public CWndBase {
public:
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    // Nothing runs a handler here: the message is queued like a posted one.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;

    // Waits up to nTimeoutMs for a message; false when none came.
    bool Wait(QueuedMessage& out, int nTimeoutMs);
    // Everything queued so far, oldest first.
    std::vector<QueuedMessage> TakeAll();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<QueuedMessage> m_queue;
};

/*
 * Stores posted messages in a mutex-guarded deque and wakes one waiter through the condition
 * variable; a reader either waits for the oldest message or takes the whole backlog.
 */
#include "MessageQueueWnd.h"

#include <chrono>

BOOL CMessageQueueWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({message, wParam, lParam});
    }
    // Notifying after the lock is released lets the woken reader take the mutex at once.
    m_cv.notify_one();
    return TRUE;
}

LRESULT CMessageQueueWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostMessage(message, wParam, lParam);
    return 0;
}

bool CMessageQueueWnd::Wait(QueuedMessage& out, int nTimeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (!m_cv.wait_for(lock, std::chrono::milliseconds(nTimeoutMs), [this] { return !m_queue.empty(); })) return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

std::vector<QueuedMessage> CMessageQueueWnd::TakeAll()
{
    std::lock_guard lock(m_mutex);
    std::vector<QueuedMessage> all(m_queue.begin(), m_queue.end());
    m_queue.clear();
    return all;
}

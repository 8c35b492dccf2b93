#pragma once
// Command routing without a window system: message tables, command targets and the update
// object that enables or greys every menu item and button of one command.
#include <span>

#include "WinTypes.h"

class CCmdTarget;

// The state an update handler gives one command; the window layer applies it to the widgets.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID = 0) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn; m_bEnableChanged = TRUE; }
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }

    // Asks pTarget's routing for the state. A command with no update handler is enabled when some
    // target handles it and greyed when none does.
    void DoUpdate(CCmdTarget* pTarget);

    UINT m_nID;
    BOOL m_bEnabled = TRUE;
    BOOL m_bEnableChanged = FALSE;
    int m_nCheck = -1;  // -1: never set
};

// Notification codes of OnCmdMsg.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
constexpr int CN_COMMAND_PROBE = -2;  // answers whether a handler exists without running it

// One row of a message table: a window message or a command range, and the member it calls.
struct MessageEntry {
    enum class Kind { Message, Command, UpdateCommandUI };
    Kind kind;
    UINT nFirst;
    UINT nLast;
    LRESULT (*pfnCall)(CCmdTarget* pTarget, UINT nId, WPARAM wParam, LPARAM lParam, CCmdUI* pCmdUI);
};

// A class's table and the table of its base class, searched after it.
struct MessageMap {
    const MessageMap* pBase;
    std::span<const MessageEntry> entries;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the command (CN_COMMAND) or its update handler (CN_UPDATE_COMMAND_UI) when this
    // target's tables name it; TRUE when they do. Windows extend this to route further.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);
    virtual const MessageMap* GetMessageMap() const;

    // The table entry for a window message, searched through the base tables; null when none.
    const MessageEntry* FindMessageEntry(UINT message) const;

protected:
    const MessageEntry* FindEntry(MessageEntry::Kind kind, UINT nId) const;
};

// Table rows. The member's class comes from the member pointer:
//   msgmap::Command<&CMyDoc::OnFileSave>(ID_FILE_SAVE)
namespace msgmap {

template <class>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
    using type = C;
};
template <auto Pmf>
using ClassOf = typename MemberOf<decltype(Pmf)>::type;

template <auto Pmf>
constexpr MessageEntry Command(UINT nId)
{
    return {MessageEntry::Kind::Command, nId, nId, [](CCmdTarget* p, UINT, WPARAM, LPARAM, CCmdUI*) -> LRESULT {
                (static_cast<ClassOf<Pmf>*>(p)->*Pmf)();
                return 0;
            }};
}

// void OnX(UINT nId) for every command from nFirst to nLast.
template <auto Pmf>
constexpr MessageEntry CommandRange(UINT nFirst, UINT nLast)
{
    return {MessageEntry::Kind::Command, nFirst, nLast, [](CCmdTarget* p, UINT nId, WPARAM, LPARAM, CCmdUI*) -> LRESULT {
                (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(nId);
                return 0;
            }};
}

// void OnUpdateX(CCmdUI*) for every command from nFirst to nLast.
template <auto Pmf>
constexpr MessageEntry UpdateCommandUI(UINT nFirst, UINT nLast)
{
    return {MessageEntry::Kind::UpdateCommandUI, nFirst, nLast,
            [](CCmdTarget* p, UINT, WPARAM, LPARAM, CCmdUI* pCmdUI) -> LRESULT {
                (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(pCmdUI);
                return 0;
            }};
}
template <auto Pmf>
constexpr MessageEntry UpdateCommandUI(UINT nId)
{
    return UpdateCommandUI<Pmf>(nId, nId);
}

// LRESULT OnX(WPARAM, LPARAM) for a window message.
template <auto Pmf>
constexpr MessageEntry Message(UINT message)
{
    return {MessageEntry::Kind::Message, message, message,
            [](CCmdTarget* p, UINT, WPARAM w, LPARAM l, CCmdUI*) -> LRESULT {
                return (static_cast<ClassOf<Pmf>*>(p)->*Pmf)(w, l);
            }};
}

}  // namespace msgmap

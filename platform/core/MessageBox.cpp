/*
 * Routes every message box and beep through a replaceable std::function kept in a function-local
 * static. Boxes start with a console handler that prints to stderr and returns the default answer,
 * and beeps start silent. Passing an empty handler to a setter restores that start, and the setter
 * returns the handler it replaced.
 */
#include "MessageBox.h"

#include <cstdio>

namespace {

const char* IconWord(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONERROR: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONWARNING: return "warning";
    case MB_ICONINFORMATION: return "information";
    default: return "message";
    }
}

int ConsoleMessageBox(const MessageBoxRequest& r)
{
    std::fprintf(stderr, "%s (%s): %s\n", r.strCaption.c_str(), IconWord(r.nType), r.strText.c_str());
    return DefaultMessageBoxAnswer(r.nType);
}

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler = ConsoleMessageBox;
    return handler;
}

}  // namespace

int DefaultMessageBoxAnswer(UINT nType)
{
    // MB_DEFBUTTON2 picks the second button: OK/Cancel answers IDCANCEL and Yes/No or
    // Yes/No/Cancel answer IDNO, while any other kind answers IDOK.
    const bool bSecond = (nType & MB_DEFBUTTON2) != 0;
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL: return bSecond ? IDCANCEL : IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL: return bSecond ? IDNO : IDYES;
    default: return IDOK;
    }
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // The old handler is moved out before the slot is overwritten, so the caller can put it back
    // later.
    MessageBoxHandler old = std::move(Handler());
    Handler() = handler ? std::move(handler) : MessageBoxHandler(ConsoleMessageBox);
    return old;
}

int MessageBox(CWndBase* pOwner, const char* pszText, const char* pszCaption, UINT nType)
{
    return Handler()(MessageBoxRequest{pOwner, pszText, pszCaption, nType});
}

namespace {

BeepHandler& Beeper()
{
    static BeepHandler handler = [](UINT) {};
    return handler;
}

}  // namespace

BeepHandler SetBeepHandler(BeepHandler handler)
{
    BeepHandler old = std::move(Beeper());
    Beeper() = handler ? std::move(handler) : BeepHandler([](UINT) {});
    return old;
}

BOOL MessageBeep(UINT uType)
{
    Beeper()(uType);
    return TRUE;
}

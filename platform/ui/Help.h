#pragma once
// Help on the desktop: a user guide in HTML that the program's own help window shows (and the
// user's browser, when asked), and context help that asks which command the user means by the
// next click.
#include <functional>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// How a URL reaches the desktop; tests put their own to see what would open. Returns the one
// it replaces.
using OpenUrlHandler = std::function<bool(const CString& url)>;
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler);
// Opens a local file in the desktop's program for its type (the browser, for HTML); FALSE when it
// does not exist or nothing takes it.
BOOL OpenLocalFile(const CString& path);

// The texts of the help window, in the program's language.
struct HelpWindowTexts {
    const char* pszCaption;
    const char* pszOpenInBrowser;  // the button that hands the page to the browser
};
// Shows an HTML file in the program's help window, a window of its own beside the main one
// (one only: shown again, it is raised with the new page). Needs no browser; links to other
// places go to the desktop. FALSE when the file does not exist.
BOOL ShowHelpWindow(const CString& path, const HelpWindowTexts& texts);

// The first of the paths that names a file; relative ones are taken from the folder of the
// running program. Empty when none does.
CString FindInstalledFile(std::initializer_list<const char*> paths);

// Takes the next left click in the program instead of letting it act, and calls onPicked with the
// command of the menu item or bar button under it (0 for anything else); Escape instead ends the
// question unanswered. The cursor shows the question until then.
void PickCommandByClick(std::function<void(UINT nID)> onPicked);

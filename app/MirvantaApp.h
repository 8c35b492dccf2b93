#pragma once
// The application: one running instance, the document template, the command line, the main window.
#include "platform/ui/WinApp.h"

class CMirvantaApp : public CWinApp {
public:
    CMirvantaApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
};

#pragma once
// The application: one running instance, the document template, the command line, the main window,
// and a changed song kept across an end by signal.
#include "platform/ui/WinApp.h"

class CMirvantaApp : public CWinApp {
public:
    CMirvantaApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // Keeps a changed song for the next start before the program ends.
    void OnQuitSignal(int nSignal) override;
};

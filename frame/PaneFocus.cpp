// F6 and Shift+F6: the keyboard focus goes round the frame's two panes, the view and the measure
// bar, so the measure can be chosen without the mouse.
#include "frame/MainFrame.h"
#include "platform/ui/Focus.h"
#include "platform/ui/View.h"

void CMainFrame::OnNextPane()
{
    // With two panes, the next and the previous one are the same.
    CWnd* pView = GetActiveView();
    CWnd* pBar = MeasureScrollBar();
    SetFocusWnd(GetFocusWnd() == pView && pBar && pBar->IsWindowVisible() ? pBar : pView);
}

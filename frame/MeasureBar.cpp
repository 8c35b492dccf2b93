/*
 * Dialog bar that holds the measure scroll bar. Its message map chains to CDialogBar's. It turns
 * on tooltips when created, forwards every horizontal scroll to the parent frame as WM_HSCROLL,
 * and answers every tooltip request with one text naming the measure keys.
 */
#include "frame/MeasureBar.h"

#include <string>

#include "res/Texts.h"

const MessageMap* CMeasureBar::GetMessageMap() const
{
    static constexpr MessageEntry entries[] = {
        msgmap::OnCreate<&CMeasureBar::OnCreate>(),
        msgmap::OnHScroll<&CMeasureBar::OnHScroll>(),
        msgmap::OnNotify<&CMeasureBar::OnToolTipNotify>(),
    };
    static const MessageMap map{CDialogBar::GetMessageMap(), entries};
    return &map;
}

int CMeasureBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialogBar::OnCreate(lpCreateStruct) == -1) return -1;
    EnableToolTips(TRUE);
    return 0;
}

void CMeasureBar::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // SendMessage runs the frame's OnHScroll before returning. With no parent, the scroll is
    // dropped.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_HSCROLL, MAKELPARAM(static_cast<int>(nSBCode), static_cast<int>(nPos)),
                            reinterpret_cast<LPARAM>(pScrollBar));
}

BOOL CMeasureBar::OnToolTipNotify(UINT nId, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pNMHDR->code != TTN_NEEDTEXTA || nId == 0) return FALSE;
    auto* ttt = reinterpret_cast<TOOLTIPTEXTA*>(pNMHDR);
    // Static, so the text is built once and lpszText stays valid after the handler returns.
    static const std::string tip = std::string(txtMeasureBarTip.Get()) + " (\u2190 \u2192 PgUp PgDn Home End)";
    ttt->lpszText = const_cast<char*>(tip.c_str());
    *pResult = 0;
    return TRUE;
}

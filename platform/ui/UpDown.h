#pragma once
// Window-layer internal: the up-down control, two arrows that step the integer in their buddy.
#include <QWidget>
#include <optional>

#include "platform/core/WinTypes.h"

class CWnd;

class UpDownWidget : public QWidget {
public:
    UpDownWidget(DWORD dwStyle, QWidget* parent);

    // The window whose text holds the number; with UDS_ARROWKEYS its up and down keys step it.
    void SetBuddy(CWnd* pBuddy);
    void SetRange(int nLower, int nUpper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }
    // Returns the previous position; the buddy shows the new one.
    int SetPos(int nPos);
    // The buddy's number; nothing when its text is not a number.
    std::optional<int> Pos() const;
    // One step towards the upper bound (bUp) or the lower; past a bound it wraps with UDS_WRAP
    // and stays otherwise.
    void Step(bool bUp);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowPos();

    DWORD m_dwStyle;
    QWidget* m_up;
    QWidget* m_down;
    CWnd* m_pBuddy = nullptr;
    // A new control's range runs from 100 down to 0.
    int m_nLower = 100;
    int m_nUpper = 0;
    int m_nPos = 0;
};

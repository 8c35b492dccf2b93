/*
 * The up-down control is two arrow buttons that change a position held in m_nPos. With
 * UDS_SETBUDDYINT, that position is also written as decimal text into the buddy window. Both
 * buttons, and with UDS_ARROWKEYS the buddy's up and down keys, go through Step. Step reads the
 * buddy's text first, so a typed number is where the step starts.
 */
#include "platform/ui/UpDown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>

#include "platform/core/WinStyles.h"
#include "platform/ui/DialogItems.h"

namespace {

// Up and down on the buddy's keyboard step the number.
class ArrowKeys : public QObject {
public:
    // Parented to the up-down widget, so the filter is deleted along with it.
    explicit ArrowKeys(UpDownWidget* pUpDown) : QObject(pUpDown), m_pUpDown(pUpDown) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
        m_pUpDown->Step(key == Qt::Key_Up);
        // Consumes the key so the buddy does not handle it as well; every other event passes on.
        return true;
    }

private:
    UpDownWidget* m_pUpDown;
};

QToolButton* ArrowButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // NoFocus keeps the keyboard focus in the buddy while the arrows are clicked.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

UpDownWidget::UpDownWidget(DWORD dwStyle, QWidget* parent) : QWidget(parent), m_dwStyle(dwStyle)
{
    auto* up = ArrowButton(Qt::UpArrow, this);
    auto* down = ArrowButton(Qt::DownArrow, this);
    // A held arrow repeats its step, as the first press did.
    connect(up, &QToolButton::pressed, this, [this] { Step(true); });
    connect(down, &QToolButton::pressed, this, [this] { Step(false); });
    m_up = up;
    m_down = down;
    setFocusPolicy(Qt::NoFocus);
}

void UpDownWidget::resizeEvent(QResizeEvent*)
{
    // The up arrow takes the upper half, rounded down, and the down arrow the rest: at height 21
    // they get 10 and 11 rows.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void UpDownWidget::SetBuddy(CWnd* pBuddy)
{
    m_pBuddy = pBuddy;
    if ((m_dwStyle & UDS_ARROWKEYS) && pBuddy && pBuddy->GetWidget())
        pBuddy->GetWidget()->installEventFilter(new ArrowKeys(this));
}

void UpDownWidget::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

int UpDownWidget::SetPos(int nPos)
{
    // The old value is the buddy's number when its text parses, and the stored position otherwise.
    const int old = Pos().value_or(m_nPos);
    // The bounds may come in either order. With the default 100 and 0, SetPos(150) stores 100 and
    // SetPos(-5) stores 0.
    m_nPos = std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    ShowPos();
    return old;
}

std::optional<int> UpDownWidget::Pos() const
{
    // Without UDS_SETBUDDYINT or without a buddy, the stored position is returned, so the result
    // is never empty in that case.
    if (!(m_dwStyle & UDS_SETBUDDYINT) || !m_pBuddy) return m_nPos;
    return ParseDialogInt(m_pBuddy->GetWindowText());
}

void UpDownWidget::Step(bool bUp)
{
    const int lo = std::min(m_nLower, m_nUpper);
    const int hi = std::max(m_nLower, m_nUpper);
    // Whatever the user typed is where the step starts, once brought into the range.
    const int pos = std::clamp(Pos().value_or(m_nPos), lo, hi);
    // "Up" runs towards the upper bound, even when that is the smaller number.
    const int next = pos + ((m_nUpper >= m_nLower) == bUp ? 1 : -1);
    // Past a bound, UDS_WRAP jumps to the opposite end, so stepping up from the upper bound lands
    // on the lower one. Without it the clamped position is kept, which also writes back a typed
    // number that was out of range.
    if (next >= lo && next <= hi) m_nPos = next;
    else if (m_dwStyle & UDS_WRAP) m_nPos = bUp ? m_nLower : m_nUpper;
    else m_nPos = pos;
    ShowPos();
}

void UpDownWidget::ShowPos()
{
    if ((m_dwStyle & UDS_SETBUDDYINT) && m_pBuddy) {
        CString text;
        text.Format("%d", m_nPos);
        m_pBuddy->SetWindowText(text);
    }
}

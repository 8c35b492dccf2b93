/*
 * Builds the bars and controls of the window layer on Qt widgets: scroll bar, label, tool bar,
 * rebar, status bar and dialog bar. Each Create makes a widget under the parent's widget and hands
 * it to AttachWidget, and notifications go back as window messages such as WM_HSCROLL, WM_COMMAND
 * and WM_NOTIFY to the parent or frame. Tooltips come from event filters that ask the owning
 * window through WM_NOTIFY, with tool-bar buttons falling back to the command's own tip. Button
 * pictures are 16 by 15 cells cut from a strip image, and dialog-bar layouts are converted from
 * dialog units to pixels.
 */
#include "platform/ui/Controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <cstring>

#include "platform/ui/CommandAction.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/ResourceImage.h"
#include "platform/ui/UiResources.h"
#include "platform/ui/WndImpl.h"

namespace {

// One button's cell in the strip: button n covers x from 16n to 16n + 15.
constexpr int kButtonWidthPx = 16;
constexpr int kButtonHeightPx = 15;
constexpr QRgb kButtonFace = 0xFFC0C0C0;  // strip pixels of this grey show the button face

QWidget* ParentWidget(CWnd* pParentWnd)
{
    return pParentWnd ? pParentWnd->GetWidget() : nullptr;
}

// The text a window's WM_NOTIFY handler gives for a tool; empty when it gives none.
CString AskToolTip(CWnd* pAsked, UINT nToolId)
{
    TOOLTIPTEXTA ttt{};
    ttt.hdr.idFrom = nToolId;
    ttt.hdr.code = TTN_NEEDTEXTA;
    // lpszText starts at the inline buffer, so a handler may either fill szText or point lpszText
    // at text of its own, or clear it.
    ttt.lpszText = ttt.szText;
    // A zero reply means no handler answered, so no tip is shown.
    if (!pAsked->SendMessage(WM_NOTIFY, nToolId, reinterpret_cast<LPARAM>(&ttt))) return {};
    return ttt.lpszText ? CString(ttt.lpszText) : CString();
}

void ShowTip(QEvent* event, QWidget* widget, const CString& text)
{
    // Callers pass only ToolTip events, which Qt delivers as QHelpEvent.
    const auto* help = static_cast<QHelpEvent*>(event);
    // An empty text also hides any tip still showing from another control.
    if (text.IsEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), QString::fromUtf8(text.c_str()), widget);
}

// Tooltips of a bar's child controls, asked of the bar.
class ControlTipFilter : public QObject {
public:
    explicit ControlTipFilter(CWnd* pBar) : m_pBar(pBar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return false;
        CWnd* control = WndFromWidget(qobject_cast<QWidget*>(watched));
        // Widgets without a CWnd, and the bar itself, fall through to Qt's default tooltip
        // handling.
        if (!control || control == m_pBar) return false;
        // Returning true stops Qt from showing its own tip, even when the answer was empty and the
        // tip was only hidden.
        ShowTip(event, control->GetWidget(), AskToolTip(m_pBar, static_cast<UINT>(control->GetDlgCtrlID())));
        return true;
    }

private:
    CWnd* m_pBar;
};

// Tooltips of tool-bar buttons: the frame's handler first, then the command's own tip.
class ButtonTipFilter : public QObject {
public:
    explicit ButtonTipFilter(CToolBar* pBar) : m_pBar(pBar) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return false;
        auto* button = qobject_cast<QToolButton*>(watched);
        // Buttons without a command identifier, such as separators' widgets, get the default
        // handling.
        const UINT id = button ? CommandId(button->defaultAction()) : 0;
        if (!id) return false;
        // A bar inside a frame asks the frame; one outside any frame asks its parent window.
        CWnd* owner = m_pBar->GetParentFrame() ? static_cast<CWnd*>(m_pBar->GetParentFrame()) : m_pBar->GetParent();
        CString text = owner ? AskToolTip(owner, id) : CString();
        if (text.IsEmpty()) text = FindCommandTip(id);
        ShowTip(event, button, text);
        return true;
    }

private:
    CToolBar* m_pBar;
};

// A stand-in picture for a button whose strip is missing: a framed square with its place number.
QImage PlaceholderButton(int nIndex)
{
    QImage img(kButtonWidthPx, kButtonHeightPx, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::darkGray);
    // With a one-pixel pen the square spans pixels 1 to 14 across and 1 to 13 down, leaving a
    // one-pixel margin.
    p.drawRect(1, 1, kButtonWidthPx - 3, kButtonHeightPx - 3);
    QFont f;
    f.setPixelSize(9);
    p.setFont(f);
    // Places are shown from 1, so index 0 reads "1".
    p.drawText(img.rect(), Qt::AlignCenter, QString::number(nIndex + 1));
    return img;
}

QIcon ButtonIcon(const QImage* strip, int nIndex)
{
    // A strip too narrow for the cell gets the placeholder: a 48-pixel strip holds indices 0 to 2,
    // and index 3 would need 64.
    if (!strip || strip->width() < (nIndex + 1) * kButtonWidthPx) return QIcon(QPixmap::fromImage(PlaceholderButton(nIndex)));
    // Converting to ARGB32 lets each scan line be read as QRgb values.
    QImage img = strip->copy(nIndex * kButtonWidthPx, 0, kButtonWidthPx, kButtonHeightPx).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == kButtonFace) line[x] = qRgba(0, 0, 0, 0);
    }
    return QIcon(QPixmap::fromImage(img));
}

}  // namespace

CRect DialogUnitsToPixels(int x, int y, int cx, int cy)
{
    // The classic dialog font's base units: 6 pixels per 4 units across, 13 per 8 down.
    auto px = [](int v) { return (v * 6 + 2) / 4; };
    // Both conversions round half up: x = 10 gives (60 + 2) / 4 = 15, y = 10 gives (130 + 4) / 8 =
    // 16.
    auto py = [](int v) { return (v * 13 + 4) / 8; };
    // The right and bottom edges are converted from x + cx and y + cy rather than from the size
    // alone, so controls that touch in dialog units still touch in pixels.
    return CRect(px(x), py(y), px(x + cx), py(y + cy));
}

namespace {

// Qt's scroll bar ignores every press while its range is a single value, but a one-measure song's
// right arrow must still append a measure: presses on an arrow or page area then report the step.
class AlwaysPressableScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // A real range and any button but the left take Qt's normal path.
        if (minimum() != maximum() || e->button() != Qt::LeftButton) {
            QScrollBar::mousePressEvent(e);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        // The style's hit test finds which part of the bar lies under the press.
        switch (style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, e->position().toPoint(), this)) {
        // triggerAction emits actionTriggered, which the handler set up in CScrollBar::Create
        // turns into WM_HSCROLL.
        case QStyle::SC_ScrollBarAddLine: triggerAction(SliderSingleStepAdd); break;
        case QStyle::SC_ScrollBarSubLine: triggerAction(SliderSingleStepSub); break;
        case QStyle::SC_ScrollBarAddPage: triggerAction(SliderPageStepAdd); break;
        case QStyle::SC_ScrollBarSubPage: triggerAction(SliderPageStepSub); break;
        // A press on the thumb or anywhere else does nothing.
        default: break;
        }
        // The press is accepted so it does not travel on to the parent widget.
        e->accept();
    }
};

}  // namespace

BOOL CScrollBar::Create(DWORD, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    auto* bar = new AlwaysPressableScrollBar(Qt::Horizontal, ParentWidget(pParentWnd));
    bar->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // The range stays 0..0 until the owner sets one, which is the case AlwaysPressableScrollBar
    // handles.
    bar->setRange(0, 0);
    bar->setPageStep(1);
    // With tracking off, the value changes only when the thumb is let go, while sliderMoved still
    // reports each step of a drag.
    bar->setTracking(false);
    // The scroll code goes in the low word of the message's first parameter and the position in
    // the high word; the second parameter carries this CScrollBar. Nothing is sent while the bar
    // has no parent.
    auto notify = [this](UINT code, int pos) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_HSCROLL, MAKELPARAM(static_cast<int>(code), pos), reinterpret_cast<LPARAM>(this));
    };
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, notify](int action) {
        UINT code = SB_ENDSCROLL;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
        case QAbstractSlider::SliderToMinimum: code = SB_LEFT; break;
        case QAbstractSlider::SliderToMaximum: code = SB_RIGHT; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBPOSITION; break;  // released after a drag
        // Any other action sends nothing and leaves the bar untouched.
        default: return;
        }
        // pos is read before the bar is put back, so it is where the action aimed: value 3 and a
        // right-arrow press give 4.
        const int pos = bar->sliderPosition();
        // The bar does not move by itself: the handler sets the position it wants.
        bar->setSliderPosition(bar->value());
        notify(code, pos);
    });
    // Each move during a drag reports SB_THUMBTRACK with the thumb's current place.
    QObject::connect(bar, &QAbstractSlider::sliderMoved, bar, [notify](int pos) { notify(SB_THUMBTRACK, pos); });
    // A thumb let go where it was picked up moves nothing, so Qt reports no position; the handler
    // still has to hear that the drag is over.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, notify] {
        // When the thumb ends elsewhere, the SliderMove action above already sent
        // SB_THUMBPOSITION, so only one such message follows a drag.
        if (bar->sliderPosition() == bar->value()) notify(SB_THUMBPOSITION, bar->value());
    });
    return AttachWidget(bar, pParentWnd, nID, nullptr);
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD, const RECT& rect, CWnd* pParentWnd, UINT nID, bool bRightAligned)
{
    auto* label = new QLabel(ParentWidget(pParentWnd));
    label->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Text is centred vertically either way.
    label->setAlignment((bRightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return AttachWidget(label, pParentWnd, nID, lpszText);
}

BOOL CControlBar::EnableToolTips(BOOL bEnable)
{
    QWidget* w = GetWidget();
    // Returns FALSE with no widget, when asked to disable, or when the filter is already
    // installed.
    if (!w || !bEnable || m_pTipFilter) return FALSE;
    m_pTipFilter = new ControlTipFilter(this);
    // Parenting the filter to the bar's widget ties its lifetime to that widget.
    m_pTipFilter->setParent(w);
    ApplyToolTips();
    return TRUE;
}

void CControlBar::ApplyToolTips()
{
    if (!m_pTipFilter) return;
    // Each call covers every child present at that moment, so it is repeated after controls are
    // added, as CDialogBar::Create does.
    for (QWidget* child : GetWidget()->findChildren<QWidget*>()) {
        child->removeEventFilter(m_pTipFilter);
        child->installEventFilter(m_pTipFilter);
    }
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD, CRect, UINT nID)
{
    auto* bar = new QToolBar(ParentWidget(pParentWnd));
    bar->setMovable(false);
    bar->setFloatable(false);
    // The icon size matches one strip cell, so icons are shown unscaled.
    bar->setIconSize(QSize(kButtonWidthPx, kButtonHeightPx));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setStyleSheet("QToolBar { border: 0px; }");
    return AttachWidget(bar, pParentWnd, nID, nullptr);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const std::vector<UINT>* buttons = FindToolBarResource(nIDResource);
    if (!buttons) return FALSE;
    // A bitmap that fails to load does not fail the tool bar: buttons take their pictures from the
    // strip already held, or placeholders when there is none.
    LoadBitmap(nIDResource);
    return SetButtons(buttons->data(), static_cast<int>(buttons->size()));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    QImage strip = LoadResourceImage(nIDResource);
    if (strip.isNull()) return FALSE;
    // The strip is converted once here, and ButtonIcon cuts cells from this copy.
    m_strip = std::make_shared<QImage>(strip.convertToFormat(QImage::Format_ARGB32));
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QToolBar*>(GetWidget());
    if (!bar || !lpIDArray) return FALSE;
    // A repeated call replaces every earlier button.
    bar->clear();
    m_buttons.assign(lpIDArray, lpIDArray + nIDCount);
    CFrameWnd* frame = GetParentFrame();
    CWnd* target = frame ? static_cast<CWnd*>(frame) : GetParent();
    auto* tips = new ButtonTipFilter(this);
    tips->setParent(bar);
    // Only command buttons take a strip cell: for {A, separator, B}, A gets cell 0 and B cell 1.
    int image = 0;
    for (UINT id : m_buttons) {
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        // Commands go to the frame when there is one, else to the parent window.
        QAction* action = NewCommandAction(bar, QString(), id, target);
        action->setIcon(ButtonIcon(m_strip.get(), image++));
        action->setStatusTip(QString::fromUtf8(FindCommandPrompt(id).c_str()));
        bar->addAction(action);
        // The filter sits on the button widget Qt made for the action, since tooltip events arrive
        // there.
        if (QWidget* button = bar->widgetForAction(action)) button->installEventFilter(tips);
        if (frame) frame->RegisterCommandAction(action);
    }
    return TRUE;
}

BOOL CToolBar::IsButtonEnabled(UINT nID) const
{
    const auto* bar = qobject_cast<const QToolBar*>(GetWidget());
    if (!bar) return FALSE;
    // The first action carrying nID decides; an identifier not on the bar reads as disabled.
    for (const QAction* a : bar->actions())
        if (CommandId(a) == nID) return a->isEnabled();
    return FALSE;
}

BOOL CReBar::Create(CWnd* pParentWnd, DWORD, DWORD, UINT nID)
{
    auto* rebar = new QWidget(ParentWidget(pParentWnd));
    auto* rows = new QVBoxLayout(rebar);
    rows->setContentsMargins(0, 0, 0, 0);
    // Rows are stacked vertically, one pixel apart.
    rows->setSpacing(1);
    if (!AttachWidget(rebar, pParentWnd, nID, nullptr)) return FALSE;
    if (CFrameWnd* frame = GetParentFrame()) frame->AddBarWidget(rebar, false);
    return TRUE;
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap*, DWORD dwStyle)
{
    QWidget* rebar = GetWidget();
    if (!rebar || !pBar || !pBar->GetWidget()) return FALSE;
    auto* rows = static_cast<QVBoxLayout*>(rebar->layout());
    // A new row starts for the first band and for each band with RBBS_BREAK; every other band
    // joins the last row.
    if (m_rows.empty() || (dwStyle & RBBS_BREAK)) {
        auto* row = new QWidget(rebar);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        // The stretch at the end of the row keeps the bands packed to the left.
        layout->addStretch(1);
        rows->addWidget(row);
        // m_rows runs parallel to the row widgets, listing the bars placed in each row.
        m_rows.emplace_back();
    }
    QWidget* row = rows->itemAt(rows->count() - 1)->widget();
    auto* band = new QFrame(row);
    band->setFrameShape(QFrame::StyledPanel);
    // Fixed size keeps each band as wide as its contents instead of sharing out the row.
    band->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(4);
    if (dwStyle & RBBS_GRIPPERALWAYS) {
        auto* grip = new QFrame(band);
        grip->setFrameShape(QFrame::VLine);
        grip->setFrameShadow(QFrame::Raised);
        grip->setLineWidth(2);
        layout->addWidget(grip);
    }
    if (pszText && *pszText) layout->addWidget(new QLabel(QString::fromUtf8(pszText), band));
    pBar->GetWidget()->setParent(band);
    layout->addWidget(pBar->GetWidget());
    // Reparenting hides a widget in Qt, so the bar is shown again.
    pBar->GetWidget()->show();
    auto* rowLayout = static_cast<QHBoxLayout*>(row->layout());
    rowLayout->insertWidget(rowLayout->count() - 1, band);  // before the closing stretch
    m_rows.back().push_back(pBar);
    return TRUE;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD, UINT nID)
{
    auto* bar = new QStatusBar(ParentWidget(pParentWnd));
    // A prompt shown while a menu item or button is under the mouse gives way to the idle text.
    QObject::connect(bar, &QStatusBar::messageChanged, bar, [this, bar](const QString& text) {
        // When a temporary prompt is cleared the idle text returns; with no idle text the bar
        // stays blank.
        if (text.isEmpty() && !m_strIdle.IsEmpty()) bar->showMessage(QString::fromUtf8(m_strIdle.c_str()));
    });
    if (!AttachWidget(bar, pParentWnd, nID, nullptr)) return FALSE;
    if (CFrameWnd* frame = GetParentFrame()) frame->AddBarWidget(bar, true);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    if (!bar || !lpIDArray) return FALSE;
    m_indicators.assign(lpIDArray, lpIDArray + nIDCount);
    m_panes.clear();
    // m_panes runs parallel to m_indicators: a separator maps to the status bar itself, whose
    // message area serves as that pane.
    for (UINT id : m_indicators) {
        if (id == ID_SEPARATOR) {
            m_panes.push_back(bar);
            continue;
        }
        auto* pane = new QLabel(QString::fromUtf8(FindCommandString(id).c_str()), bar);
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        bar->addPermanentWidget(pane);
        m_panes.push_back(pane);
    }
    // Lock-key panes get their visibility and state from the current keys at once.
    ShowLockKeys(QueryLockKeys());
    return TRUE;
}

void CStatusBar::ShowLockKeys(const LockKeyState& state)
{
    static constexpr struct { UINT nID; LockKeyBit bit; } kKeys[] = {
        {ID_INDICATOR_CAPS, kLockCaps}, {ID_INDICATOR_NUM, kLockNum},
        {ID_INDICATOR_SCRL, kLockScroll}, {ID_INDICATOR_KANA, kLockKana}};
    for (std::size_t i = 0; i < m_indicators.size(); ++i)
        for (const auto& key : kKeys)
            if (m_indicators[i] == key.nID) {
                // A key whose state cannot be known hides its pane; a known key shows it, enabled
                // when on and greyed when off.
                m_panes[i]->setVisible(state.known & key.bit);
                m_panes[i]->setEnabled(state.on & key.bit);
            }
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText)
{
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    const QString text = QString::fromUtf8(lpszNewText ? lpszNewText : "");
    // Label panes take the text directly; the message-area pane stores it as the idle text and
    // shows it.
    if (auto* label = qobject_cast<QLabel*>(m_panes[static_cast<size_t>(nIndex)])) {
        label->setText(text);
    } else if (auto* bar = qobject_cast<QStatusBar*>(GetWidget())) {
        // Stored so that the messageChanged handler can bring it back after a menu prompt.
        m_strIdle = lpszNewText ? lpszNewText : "";
        bar->showMessage(text);
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) return {};
    QString text;
    if (auto* label = qobject_cast<QLabel*>(m_panes[static_cast<size_t>(nIndex)])) text = label->text();
    else if (auto* bar = qobject_cast<QStatusBar*>(GetWidget())) text = bar->currentMessage();
    return CString(text.toUtf8().toStdString());
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT, UINT nID)
{
    const DialogBarTemplate* tmpl = FindDialogBarResource(nIDTemplate);
    if (!tmpl) return FALSE;
    auto* bar = new QWidget(ParentWidget(pParentWnd));
    const CRect size = DialogUnitsToPixels(0, 0, tmpl->cx, tmpl->cy);
    // The bar's size comes from the template in dialog units and is fixed, so layouts do not
    // stretch it.
    bar->setFixedSize(size.Width(), size.Height());
    if (!AttachWidget(bar, pParentWnd, nID, nullptr)) return FALSE;
    for (const DialogControl& c : tmpl->controls) {
        const CRect r = DialogUnitsToPixels(c.x, c.y, c.cx, c.cy);
        // Horizontal scroll bars become CScrollBar; every other control kind becomes a CStatic,
        // right aligned for StaticRight.
        if (c.kind == DialogControl::Kind::HScrollBar) {
            auto control = std::make_unique<CScrollBar>();
            control->Create(SBS_HORZ | WS_CHILD | WS_VISIBLE, r, this, c.nID);
            // m_controls owns the control objects, keeping them alive as long as the bar.
            m_controls.push_back(std::move(control));
        } else {
            auto control = std::make_unique<CStatic>();
            control->Create(c.strText, WS_CHILD | WS_VISIBLE, r, this, c.nID, c.kind == DialogControl::Kind::StaticRight);
            m_controls.push_back(std::move(control));
        }
    }
    // Tooltips already enabled now reach the new controls; without them this does nothing.
    ApplyToolTips();
    return TRUE;
}

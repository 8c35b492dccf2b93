/*
 * A view paints into an off-screen image instead of straight onto its widget. Invalidate only
 * marks the image stale. The next paint event, UpdateWindow or GetBackingImage then runs OnDraw
 * into the image, first clearing it to white when an erase was asked for. The paint event copies
 * the image to the screen, and a resize replaces the image and marks it for a full repaint.
 */
#include "platform/ui/View.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWidget>
#include <algorithm>

#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"

// Starts with a white 1-by-1 image so that m_image is never null before the widget exists.
CView::CView() : m_image(std::make_shared<QImage>(1, 1, QImage::Format_RGB32))
{
    m_image->fill(Qt::white);
}

CView::~CView()
{
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CView::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    CREATESTRUCT cs{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dwStyle, lpszWindowName};
    if (!PreCreateWindow(cs)) return FALSE;
    auto* widget = new QWidget(pParentWnd ? pParentWnd->GetWidget() : nullptr);
    // The image covers the whole widget, so Qt need not clear the widget before each paint.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    widget->setFocusPolicy(Qt::StrongFocus);
    OnWidgetResize();
    return AttachWidget(widget, pParentWnd, nID, nullptr);
}

const MessageMap* CView::GetMessageMap() const
{
    static const MessageMap map{CWnd::GetMessageMap(), {}};
    return &map;
}

void CView::OnInitialUpdate()
{
    OnUpdate();
}

void CView::OnUpdate(LPARAM)
{
    Invalidate(TRUE);
}

CWndBase* CView::GetParentFrameWnd() const
{
    return GetParentFrame();
}

void CView::OnTitleChanged()
{
    if (CFrameWnd* frame = GetParentFrame()) frame->OnUpdateFrameTitle();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}

void CView::Invalidate(BOOL bErase)
{
    m_bPaintPending = true;
    // Erase requests accumulate: Invalidate(TRUE) followed by Invalidate(FALSE) before a paint
    // still clears the image.
    m_bErasePending = m_bErasePending || bErase;
    RefreshWidget();
}

void CView::UpdateWindow()
{
    PaintPending();
    RefreshWidget();
}

void CView::PaintPending()
{
    if (!m_bPaintPending) return;
    // The flags are cleared before OnDraw runs, so an Invalidate made from inside OnDraw schedules
    // another pass instead of being lost.
    m_bPaintPending = false;
    if (m_bErasePending) m_image->fill(Qt::white);
    m_bErasePending = false;
    CDC dc;
    dc.AttachImage(m_image);
    OnDraw(&dc);
}

const QImage& CView::GetBackingImage()
{
    PaintPending();
    return *m_image;
}

std::shared_ptr<QImage> CView::BackingImage()
{
    return m_image;
}

void CView::OnWidgetPaint()
{
    PaintPending();
    QWidget* w = GetWidget();
    QPainter painter(w);
    painter.drawImage(0, 0, *m_image);
    // Drawn over the picture, never into it, so the score's own drawing stays as it was.
    if (w->hasFocus()) {
        painter.setPen(QPen(w->palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(w->rect()).adjusted(1, 1, -1, -1));
    }
}

void CView::OnWidgetResize()
{
    const QWidget* w = GetWidget();
    const int width = std::max(w ? w->width() : 1, 1);
    const int height = std::max(w ? w->height() : 1, 1);
    // Sizes are at least 1 by 1, and an unchanged size keeps the image and its contents.
    if (m_image->width() == width && m_image->height() == height) return;
    // A new size shows the whole client area anew, as after an invalidation.
    m_image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    m_bPaintPending = true;
    m_bErasePending = true;
}

#pragma once
// A view of the document: a window that keeps a persistent image of its client area. OnDraw paints
// into that image after an invalidation; GetDC draws into the same image, so drawing outside OnDraw
// stays on screen until the next full repaint.
#include <memory>

#include "platform/core/Document.h"
#include "platform/ui/Wnd.h"

class CView : public CWnd, public CDocViewLink {
public:
    CView();
    ~CView() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID) override;
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(CDC* pDC) = 0;
    // Runs once the view, its frame and its document are all in place.
    virtual void OnInitialUpdate();
    // The document changed (the hint says what; 0: anything): repaint everything.
    virtual void OnUpdate(LPARAM lHint = 0);

    // CDocViewLink
    CWndBase* GetParentFrameWnd() const override;
    void OnDocumentChanged(LPARAM lHint) override { OnUpdate(lHint); }
    void OnTitleChanged() override;

    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    void Invalidate(BOOL bErase = TRUE) override;
    void UpdateWindow() override;

    // What is on screen, after painting a pending invalidation.
    const QImage& GetBackingImage();

    CDocument* m_pDocument = nullptr;

protected:
    const MessageMap* GetMessageMap() const override;
    void OnWidgetPaint() override;
    void OnWidgetResize() override;
    std::shared_ptr<QImage> BackingImage() override;

private:
    // Runs OnDraw into the image when it was invalidated.
    void PaintPending();

    std::shared_ptr<QImage> m_image;
    bool m_bPaintPending = true;
    bool m_bErasePending = true;
};

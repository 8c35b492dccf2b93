#include "platform/ui/HoverTip.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "platform/ui/Wnd.h"

struct HoverTipImpl : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != widget) return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto* me = static_cast<QMouseEvent*>(event);
            const QPoint p = me->position().toPoint();
            if (p == at && timer.isActive()) break;
            HideTip();
            at = p;
            if (me->buttons() == Qt::NoButton) timer.start();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::ShortcutOverride:  // a key: a command may change what lies under the pointer
        case QEvent::KeyPress:
        case QEvent::Leave:
        case QEvent::Hide:
            HideTip();
            break;
        default: break;
        }
        return false;  // the window still hears everything
    }

    void Rest()
    {
        if (!widget) return;
        const CString text = ask(CPoint(at.x(), at.y()));
        if (text.IsEmpty()) return;
        QToolTip::showText(widget->mapToGlobal(at), QString::fromUtf8(text.c_str()), widget);
        bShown = true;
    }

    void HideTip(bool bTellGone = true)
    {
        timer.stop();
        if (!bShown) return;
        bShown = false;
        QToolTip::hideText();
        if (bTellGone && gone) gone();
    }

    QPointer<QWidget> widget;  // the window may go before its owner lets go of the tip
    std::function<CString(CPoint)> ask;
    std::function<void()> gone;
    QTimer timer;
    QPoint at;
    bool bShown = false;
};

CHoverTip::CHoverTip() : m_impl(std::make_unique<HoverTipImpl>()) {}

CHoverTip::~CHoverTip()
{
    if (m_impl->widget) m_impl->widget->removeEventFilter(m_impl.get());
    m_impl->HideTip(false);  // the window that would hear of it is going
}

void CHoverTip::Attach(CWnd* pWnd, UINT nRestMs, std::function<CString(CPoint)> ask, std::function<void()> gone)
{
    HoverTipImpl& d = *m_impl;
    d.widget = pWnd->GetWidget();
    d.ask = std::move(ask);
    d.gone = std::move(gone);
    d.timer.setSingleShot(true);
    d.timer.setInterval(static_cast<int>(nRestMs));
    QObject::connect(&d.timer, &QTimer::timeout, &d, [&d] { d.Rest(); });
    // Moves without a button reach the window only while the widget tracks the mouse.
    d.widget->setMouseTracking(true);
    d.widget->installEventFilter(&d);
}

void CHoverTip::Hide() { m_impl->HideTip(); }

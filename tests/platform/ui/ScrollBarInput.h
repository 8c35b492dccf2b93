#pragma once
// Drives a scroll bar with the mouse where a user presses: on its arrows, its page areas and its
// thumb, found through the widget's own style.
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace uitest {

inline QStyleOptionSlider ScrollBarOption(const QScrollBar* bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return opt;
}

// The rectangle of one part: SC_ScrollBarAddLine (the right arrow), SC_ScrollBarSubLine,
// SC_ScrollBarAddPage, SC_ScrollBarSubPage, SC_ScrollBarSlider (the thumb), SC_ScrollBarGroove.
inline QRect ScrollBarPart(const QScrollBar* bar, QStyle::SubControl part)
{
    const QStyleOptionSlider opt = ScrollBarOption(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses and releases the left button in the middle of a part.
inline void ClickScrollBar(QScrollBar* bar, QStyle::SubControl part)
{
    const QPoint at = ScrollBarPart(bar, part).center();
    SendMouse(bar, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(bar, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Presses the left button on the middle of the thumb.
inline void PressThumb(QScrollBar* bar)
{
    SendMouse(bar, QEvent::MouseButtonPress, ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center(), Qt::LeftButton);
}

// With the thumb pressed in its middle, moves the mouse until the thumb stands at nValue.
inline void MoveThumb(QScrollBar* bar, int nValue)
{
    const QRect thumb = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = ScrollBarPart(bar, QStyle::SC_ScrollBarGroove);
    const int span = groove.width() - thumb.width();
    const int x = groove.left() + QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), nValue, span) +
                  thumb.width() / 2;
    SendMouse(bar, QEvent::MouseMove, QPoint(x, thumb.center().y()), Qt::LeftButton);
}

// Lets the thumb go where it is.
inline void ReleaseThumb(QScrollBar* bar)
{
    const QPoint at = ScrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    SendMouse(bar, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

}  // namespace uitest

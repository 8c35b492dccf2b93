// Draws the README's pictures: the score display of the sample song, the same with the tooltip of
// the mouse resting on a note, and the guitar display a few seconds into playing it.
// Usage: mirvanta_shots DOCS_FOLDER [MEASURE...]
// Each MEASURE named adds sample-mNN.png: the guitar display a little after each eighth of that
// measure (the neck and the hand), six pictures one under another, to judge the sample's
// fingering by eye.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cstdio>

#include "docs/gen/ShotSetup.h"
#include "document/MirvantaDoc.h"
#include "platform/core/Resources.h"
#include "playback/SongPlayer.h"
#include "res/Resources.h"
#include "tests/support/UiScripts.h"
#include "view/MirvantaView.h"
#include "view/ViewLayout.h"

namespace {

void Advance(int nMs)
{
    for (int ms = 0; ms < nMs; ++ms) {
        mm::AdvanceVirtualClock(1);
        QCoreApplication::processEvents();
    }
}

// The view has played once and is paused; plays the measure from its start.
bool ShootMeasure(CMirvantaDoc& doc, CMirvantaView& view, int nMeasure, const QString& folder)
{
    constexpr int kFrames = 6;
    constexpr int kEighthTicks = 36;
    constexpr int kLateTicks = 6;  // past the onset, so its picture has been drawn
    Measure* pMeasure = doc.FindMeasure(nMeasure);
    if (!pMeasure) return false;
    const double msPerTick = 60000.0 / doc.Tempo() / 72;
    // Played from the measure before: a seek lands after the picture of the measure's first onset.
    int nDoneTicks = 0;
    if (pMeasure->pPrev) nDoneTicks = -MeasureLength(pMeasure->pPrev);
    doc.Transport().Player().SeekToMeasure((pMeasure->pPrev ? pMeasure->pPrev : pMeasure)->nNumber);
    const QRect neck(0, 190, 1000, 150);  // the neck and the hand above it, at full size
    QImage sheet(neck.width(), neck.height() * kFrames, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int i = 0; i < kFrames; ++i) {
        const int nTicks = kLateTicks + i * kEighthTicks;
        // Where the tracks stand, so Play goes on from there.
        doc.SetCurrentMeasure(doc.FindMeasure(doc.Transport().Player().PlayedMeasure()));
        view.OnPlay();
        Advance(static_cast<int>((nTicks - nDoneTicks) * msPerTick));
        view.OnPause();
        nDoneTicks = nTicks;
        const QPoint at(0, i * neck.height());
        painter.drawImage(at, uitest::GrabView(&view).copy(neck));
        painter.drawText(at + QPoint(8, 16), QString("measure %1, tick %2").arg(nMeasure).arg(nTicks));
    }
    return sheet.save(folder + QString("/sample-m%1.png").arg(nMeasure, 2, 10, QChar('0')));
}

// The score with the tooltip of the mouse resting on the note at (nTick, nStaffY) painted over it.
QImage RestOnNote(CMirvantaView& view, int nTick, int nStaffY)
{
    QWidget* w = view.GetWidget();
    const QPoint at(g_nScoreLeft + nTick, g_nScoreTop + nStaffY + 5);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 800) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QImage shot = uitest::GrabView(&view);
    QPainter painter(&shot);
    for (QWidget* tip : QApplication::topLevelWidgets())
        if (tip->inherits("QTipLabel") && tip->isVisible()) painter.drawPixmap(w->mapFromGlobal(tip->pos()), tip->grab());
    return shot;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mirvanta_shots DOCS_FOLDER [MEASURE...]\n");
        return 2;
    }
    UseOffscreenByDefault();
    QApplication app(argc, argv);
    InstallResources();
    UseSilentVirtualTime();
    CMirvantaDoc doc;
    CMirvantaView view;
    view.m_pDocument = &doc;
    doc.AddView(&view);
    if (!view.Create(nullptr, nullptr, 0, CRect(0, 0, 1120, 560), nullptr, 0)) return 1;
    view.ShowWindow(SW_SHOW);
    HRSRC res = FindResource(AfxGetResourceHandle(), IDR_SAMPLE_SONG, "SONG");
    if (!res || !doc.LoadSongBytes(LockResource(LoadResource(AfxGetResourceHandle(), res)),
                                   SizeofResource(AfxGetResourceHandle(), res)))
        return 1;
    doc.SetCurrentMeasure(doc.FindMeasure(3));
    view.Invalidate();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!uitest::GrabView(&view).save(folder + "/score.png")) return 1;
    // The D bass of measure 3, which the arrangement fixes on the fifth string.
    if (!RestOnNote(view, 20, 190).save(folder + "/score-tooltip.png")) return 1;
    view.OnPlay();
    Advance(5200);
    view.OnPause();
    if (!uitest::GrabView(&view).save(folder + "/guitar.png")) return 1;
    for (int i = 2; i < argc; ++i)
        if (!ShootMeasure(doc, view, std::atoi(argv[i]), folder)) return 1;
    return 0;
}

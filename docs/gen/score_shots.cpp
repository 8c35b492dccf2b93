// Draws the README's pictures: the score display of the sample song and the guitar display a
// few seconds into playing it. Usage: mirvanta_shots DOCS_FOLDER
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "document/MirvantaDoc.h"
#include "platform/core/Resources.h"
#include "platform/mm/Clock.h"
#include "platform/mm/MidiOutput.h"
#include "platform/ui/UiSeams.h"
#include "res/Resources.h"
#include "view/MirvantaView.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirvanta_shots DOCS_FOLDER\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InstallResources();
    mm::SetOutputSpec("null");
    mm::UseVirtualClock(true);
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
    doc.m_pCurMeasure = doc.FindMeasure(3);
    view.Invalidate();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!uitest::GrabView(&view).save(folder + "/score.png")) return 1;
    view.OnPlay();
    for (int ms = 0; ms < 5200; ++ms) {
        mm::AdvanceVirtualClock(1);
        QCoreApplication::processEvents();
    }
    view.OnPause();
    if (!uitest::GrabView(&view).save(folder + "/guitar.png")) return 1;
    return 0;
}

// Writes every picture of the program as PNG into the folder given, and the desktop icons at
// their sizes into the second folder when one is given.
#include <QGuiApplication>
#include <cstdio>

#include "ArtKit.h"
#include "Pictures.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: mirvanta_artgen FOLDER [ICON-FOLDER]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);  // fonts need it
    const QString out = QString::fromLocal8Bit(argv[1]);
    art::Save(art::GuitarBody(), out, "guitar_body.png");
    art::Save(art::GuitarHead(), out, "guitar_head.png");
    art::Save(art::NotationBitmap(), out, "notation.png");
    art::Save(art::WarningBitmap(), out, "warning.png");
    art::Save(art::ReturnHint(), out, "return_hint.png");
    art::Save(art::StandardButtons(), out, "bar_standard.png");
    art::Save(art::PlayButtons(), out, "bar_play.png");
    art::Save(art::SongButtons(), out, "bar_song.png");
    art::Save(art::MeasureButtons(), out, "bar_measure.png");
    art::Save(art::NoteButtons(), out, "bar_note.png");
    art::Save(art::AppIcon(), out, "app_icon.png");
    if (argc == 3)
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            art::Save(art::AppIcon(size), QString::fromLocal8Bit(argv[2]), QString("mirvanta-%1.png").arg(size));
    return 0;
}

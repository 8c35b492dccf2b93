#pragma once
// Each function draws one of the program's pictures at its final size.
#include <QImage>

namespace art {
QImage GuitarBody();       // bitmap 144, 461 x 338
QImage GuitarHead();       // bitmap 145, 184 x 108
QImage NotationBitmap();   // bitmap 155, 106 x 145
QImage WarningBitmap();    // bitmap 166, 32 x 32
QImage ReturnHint();       // bitmap 167, 180 x 35
QImage StandardButtons();  // tool bar 128
QImage PlayButtons();      // bitmap 170
QImage SongButtons();      // bitmap 171
QImage MeasureButtons();   // bitmap 172
QImage NoteButtons();      // bitmap 173
QImage AppIcon(int nSizePx = 32);  // icon 128 at 32 x 32; the desktop icons at their sizes
}  // namespace art

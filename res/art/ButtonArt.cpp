// Tool-bar strips (one 16 x 15 image per button, in button order), the picture that tells how
// to get back to score editing, and the application icon.
#include <QFont>
#include <functional>

#include "ArtKit.h"
#include "Pictures.h"

namespace art {
namespace {

// Each button gets a 16 x 15 cell, and a strip is kW times the button count wide. For example,
// StandardButtons has five buttons, so its strip is 80 x 15.
constexpr int kW = 16, kH = 15;
const QColor kInk(0, 0, 0);
const QColor kPlayGreen(0, 150, 0);
const QColor kHand(240, 207, 176);
// The tool-bar convention: pixels of this grey show the button face behind the picture.
const QColor kButtonFace(192, 192, 192);

using Button = std::function<void(QImage&, QPainter&)>;

// Each button draws into its own fresh cell with its own painter, so anything it draws past the
// cell edge is cut off. Render hints or fonts one button sets never reach the next. Cells sit left
// to right in list order; an empty list gives a strip of width 0.
QImage Strip(const std::vector<Button>& buttons)
{
    QImage strip(kW * static_cast<int>(buttons.size()), kH, QImage::Format_RGB32);
    strip.fill(kButtonFace);
    for (size_t i = 0; i < buttons.size(); ++i) {
        QImage cell(kW, kH, QImage::Format_RGB32);
        cell.fill(kButtonFace);
        {
            // The painter lives in this inner block so it has ended, and the cell's drawing is
            // finished, before the cell is copied into the strip.
            QPainter p(&cell);
            buttons[i](cell, p);
        }
        QPainter p(&strip);
        p.drawImage(kW * static_cast<int>(i), 0, cell);
    }
    return strip;
}

// Pixels outside the image are dropped silently, so the line and box helpers below may run past
// the cell edge.
void Px(QImage& img, int x, int y, const QColor& c) { if (img.rect().contains(x, y)) img.setPixel(x, y, c.rgba()); }

// Both ends are inclusive, so HLine(img, 10, 12, …) sets three pixels, and x0 > x1 sets none.
void HLine(QImage& img, int x0, int x1, int y, const QColor& c) { for (int x = x0; x <= x1; ++x) Px(img, x, y, c); }
void VLine(QImage& img, int x, int y0, int y1, const QColor& c) { for (int y = y0; y <= y1; ++y) Px(img, x, y, c); }
// Top and bottom rows use the edge colour and the rows between use the fill. The two side columns
// are then overdrawn with the edge. Box(3, 3, 12, 12, …) gives a 10 x 10 square with a one-pixel
// rim.
void Box(QImage& img, int x0, int y0, int x1, int y1, const QColor& fill, const QColor& edge)
{
    for (int y = y0; y <= y1; ++y) HLine(img, x0, x1, y, (y == y0 || y == y1) ? edge : fill);
    VLine(img, x0, y0, y1, edge);
    VLine(img, x1, y0, y1, edge);
}

// A note with its head's left edge at x and its head's top at y (head 4 x 3, stem up 8).
void NoteAt(QImage& img, int x, int y, int value, const QColor& c = kInk)
{
    // Only value 2 leaves the middle of the head white. Values 8, 16 and 32 add one, two or three
    // flags. Any other value, such as 4, gives a filled head with a bare stem.
    const bool hollow = value == 2;
    HLine(img, x + 1, x + 3, y, c);
    HLine(img, x, x + 3, y + 1, c);
    HLine(img, x, x + 2, y + 2, c);
    if (hollow) { Px(img, x + 1, y + 1, Qt::white); Px(img, x + 2, y + 1, Qt::white); }
    VLine(img, x + 3, y - 8, y, c);
    // Flags start at the stem top and step down two rows each. With y = 11 the stem runs from row
    // 3 to row 11, and a third flag (f = 2) covers rows 7 to 9.
    const int flags = value == 8 ? 1 : value == 16 ? 2 : value == 32 ? 3 : 0;
    for (int f = 0; f < flags; ++f) {
        Px(img, x + 4, y - 8 + 2 * f, c);
        Px(img, x + 5, y - 7 + 2 * f, c);
        Px(img, x + 5, y - 6 + 2 * f, c);
    }
}

// Fills the whole cell with c and rims it in a darker shade of the same colour.
void Background(QImage& img, const QColor& c) { Box(img, 0, 0, kW - 1, kH - 1, c, c.darker(140)); }

// The right stem starts one row higher than the left one. The two pixels at x+5 raise the bars'
// right ends, so the sign spans rows y-1 to y+9.
void SharpSign(QImage& img, int x, int y, const QColor& c)
{
    VLine(img, x + 1, y, y + 9, c);
    VLine(img, x + 4, y - 1, y + 8, c);
    HLine(img, x, x + 5, y + 3, c);
    HLine(img, x, x + 5, y + 6, c);
    Px(img, x + 5, y + 2, c);
    Px(img, x + 5, y + 5, c);
}

void FlatSign(QImage& img, int x, int y, const QColor& c)
{
    VLine(img, x, y, y + 10, c);
    HLine(img, x + 1, x + 3, y + 5, c);
    VLine(img, x + 4, y + 6, y + 7, c);
    Px(img, x + 3, y + 8, c);
    Px(img, x + 2, y + 9, c);
    Px(img, x + 1, y + 10, c);
}

void NaturalSign(QImage& img, int x, int y, const QColor& c)
{
    VLine(img, x, y, y + 8, c);
    VLine(img, x + 4, y + 3, y + 11, c);
    HLine(img, x, x + 4, y + 4, c);
    HLine(img, x, x + 4, y + 5, c);
    HLine(img, x, x + 4, y + 7, c);
    HLine(img, x, x + 4, y + 8, c);
    Px(img, x + 4, y + 2, c);
}

// A short staff-measure box used by the measure commands.
void MeasureBox(QImage& img, int x0, int y0, int x1, const QColor& fill)
{
    // The box is nine rows tall, from y0 to y0+8. Its three grey staff lines at y0+2, y0+4 and
    // y0+6 stop one pixel inside the side edges.
    Box(img, x0, y0, x1, y0 + 8, fill, QColor(60, 60, 60));
    for (int k = 2; k <= 6; k += 2) HLine(img, x0 + 1, x1 - 1, y0 + k, QColor(150, 150, 150));
}

void QuestionMark(QPainter& p, const QRect& box, const QColor& c)
{
    // Antialiasing is off so the glyph keeps hard pixels at this 12-pixel size on a 16 x 15 cell.
    // It is centred in the box given.
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, "?");
}

void StopSquare(QImage& img)
{
    // The same red square serves as the stop button and as the button pictured in ReturnHint.
    Box(img, 3, 3, 12, 12, QColor(210, 30, 30), QColor(120, 0, 0));
}

}  // namespace

QImage StandardButtons()
{
    return Strip({
        [](QImage& img, QPainter&) {  // new song: a blank page with a folded corner
            Box(img, 3, 1, 12, 14, Qt::white, kInk);
            // For rows 1 to 4, pixels 10+i to 12 are painted back to button face and pixel 9+i is
            // inked. This cuts a triangular corner off the page, with the diagonal as its fold.
            for (int i = 0; i < 4; ++i) HLine(img, 10 + i, 12, 1 + i, kButtonFace), Px(img, 9 + i, 1 + i, kInk);
            VLine(img, 9, 1, 4, kInk);
            HLine(img, 9, 12, 4, kInk);
        },
        [](QImage& img, QPainter&) {  // open: a folder
            Box(img, 1, 4, 12, 13, QColor(236, 196, 80), QColor(130, 96, 20));
            HLine(img, 2, 5, 3, QColor(130, 96, 20));
            // The front flap slants by moving both ends one pixel left every three rows. Row 7
            // spans 4 to 14, row 10 spans 3 to 13 and row 13 spans 2 to 12.
            for (int y = 7; y <= 13; ++y) HLine(img, 4 - (y - 7) / 3, 14 - (y - 7) / 3, y, QColor(250, 220, 120));
            HLine(img, 4, 14, 7, QColor(130, 96, 20));
            HLine(img, 2, 12, 13, QColor(130, 96, 20));
        },
        [](QImage& img, QPainter&) {  // save: a diskette
            Box(img, 1, 1, 14, 14, QColor(40, 70, 150), QColor(10, 30, 80));
            Box(img, 4, 1, 11, 6, Qt::white, QColor(10, 30, 80));
            Box(img, 4, 9, 11, 14, QColor(190, 190, 200), QColor(10, 30, 80));
            VLine(img, 9, 10, 13, QColor(40, 70, 150));
        },
        [](QImage&, QPainter& p) {  // about: a question mark in a circle
            // Antialiasing is set on this cell's own painter, so the pixel-drawn buttons keep hard
            // edges.
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(20, 60, 160), 1));
            p.setBrush(QColor(90, 140, 230));
            p.drawEllipse(QRectF(1, 0.5, 13, 13));
            QuestionMark(p, QRect(1, 0, 14, 14), Qt::white);
        },
        [](QImage&, QPainter& p) {  // context help: the pointer with a question mark
            const QPoint arrow[] = {{1, 1}, {1, 12}, {4, 9}, {6, 13}, {8, 12}, {6, 8}, {9, 8}};
            p.setPen(kInk);
            p.setBrush(Qt::white);
            p.drawPolygon(arrow, 7);
            QuestionMark(p, QRect(8, 1, 8, 14), QColor(0, 0, 160));
        },
    });
}

QImage PlayButtons()
{
    // Column i is h-i rows tall, centred on yc, so the columns shrink toward the tip. With x = 4,
    // yc = 7 and h = 9, column 0 covers rows 3 to 11 and column 9 is a single pixel at (13, 7).
    // Integer halving makes neighbouring columns pair up in height.
    auto triangle = [](QImage& img, int x, int yc, int h, const QColor& c) {
        for (int i = 0; i <= h; ++i) VLine(img, x + i, yc - (h - i) / 2, yc + (h - i) / 2, c);
    };
    return Strip({
        [=](QImage& img, QPainter&) { triangle(img, 4, 7, 9, kPlayGreen); },  // play
        [=](QImage& img, QPainter&) {  // play a range, repeated
            // Two square brackets, each a vertical bar with two-pixel serifs at top and bottom,
            // enclose the smaller triangle.
            VLine(img, 1, 2, 12, kInk), HLine(img, 1, 2, 2, kInk), HLine(img, 1, 2, 12, kInk);
            VLine(img, 14, 2, 12, kInk), HLine(img, 13, 14, 2, kInk), HLine(img, 13, 14, 12, kInk);
            triangle(img, 5, 7, 6, kPlayGreen);
        },
        [=](QImage& img, QPainter&) {  // playlist
            // Each list line is two rows thick: rows 2–3, 6–7 and 10–11.
            for (int y : {2, 6, 10}) HLine(img, 7, 14, y, kInk), HLine(img, 7, 14, y + 1, kInk);
            triangle(img, 1, 7, 4, kPlayGreen);
        },
        [](QImage& img, QPainter&) {  // pause
            Box(img, 3, 2, 6, 12, QColor(40, 80, 200), QColor(10, 30, 120));
            Box(img, 9, 2, 12, 12, QColor(40, 80, 200), QColor(10, 30, 120));
        },
        [](QImage& img, QPainter&) { StopSquare(img); },  // stop: back to the score
    });
}

QImage SongButtons()
{
    return Strip({
        [](QImage& img, QPainter&) {  // tuning: a tuning fork
            const QColor steel(90, 90, 110);
            VLine(img, 4, 1, 8, steel), VLine(img, 5, 1, 8, steel);
            VLine(img, 10, 1, 8, steel), VLine(img, 11, 1, 8, steel);
            HLine(img, 5, 10, 9, steel), HLine(img, 6, 9, 10, steel);
            VLine(img, 7, 10, 14, steel), VLine(img, 8, 10, 14, steel);
        },
        [](QImage& img, QPainter&) {  // key signature: a sharp and a flat on a staff
            for (int y = 3; y <= 11; y += 2) HLine(img, 0, 15, y, QColor(170, 170, 170));
            SharpSign(img, 1, 2, kInk);
            FlatSign(img, 10, 2, kInk);
        },
        [](QImage& img, QPainter&) {  // time signature
            for (int y = 3; y <= 11; y += 2) HLine(img, 0, 15, y, QColor(170, 170, 170));
            PixelText(img, 6, 1, "3", qRgb(0, 0, 0));
            PixelText(img, 6, 8, "4", qRgb(0, 0, 0));
        },
        [](QImage& img, QPainter&) {  // tempo: a metronome
            const QColor wood(150, 90, 40);
            // The metronome body widens by one pixel on each side every two rows, from 7–8 at row
            // 2 to 2–13 at row 13.
            for (int y = 2; y <= 13; ++y) HLine(img, 7 - (y - 2) / 2, 8 + (y - 2) / 2, y, wood);
            HLine(img, 1, 14, 14, QColor(90, 50, 20));
            // The pendulum moves one column left every two rows, from (11, 3) down to (7, 11).
            for (int i = 0; i < 9; ++i) Px(img, 11 - i / 2, 1 + i + 2, kInk);
            Box(img, 8, 4, 10, 5, QColor(230, 230, 230), kInk);
        },
        [](QImage&, QPainter& p) {  // instrument: a guitar
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(110, 60, 20), 0.8));
            p.setBrush(QColor(225, 170, 90));
            p.drawEllipse(QRectF(1, 7, 7, 7));
            p.drawEllipse(QRectF(4.5, 4.5, 5.5, 5.5));
            p.setBrush(QColor(40, 20, 10));
            p.drawEllipse(QRectF(5.2, 7.8, 2.2, 2.2));
            p.setPen(QPen(QColor(90, 50, 20), 1.6));
            p.drawLine(QPointF(7.5, 7.5), QPointF(13.5, 1.5));
        },
        [](QImage& img, QPainter&) {  // capo: a clamp across the strings
            for (int x = 2; x <= 13; x += 2) VLine(img, x, 1, 14, QColor(150, 150, 150));
            Box(img, 0, 5, 15, 9, QColor(0, 255, 255), QColor(0, 120, 140));
        },
    });
}

QImage MeasureButtons()
{
    const QColor red(210, 20, 20), green(0, 150, 0);
    return Strip({
        [=](QImage& img, QPainter&) {  // delete measures
            MeasureBox(img, 1, 3, 14, Qt::white);
            // The X is two pixels wide. At i = 0 it sets (4,3), (5,3), (12,3) and (11,3); at i = 8
            // it sets (12,11), (13,11), (4,11) and (3,11).
            for (int i = 0; i < 9; ++i) Px(img, 4 + i, 3 + i, red), Px(img, 5 + i, 3 + i, red), Px(img, 12 - i, 3 + i, red), Px(img, 11 - i, 3 + i, red);
        },
        [=](QImage& img, QPainter&) {  // insert a measure
            MeasureBox(img, 1, 3, 14, Qt::white);
            VLine(img, 7, 4, 10, green), VLine(img, 8, 4, 10, green);
            HLine(img, 5, 10, 7, green), HLine(img, 5, 10, 6, green);
        },
        [](QImage& img, QPainter&) {  // copy measures
            MeasureBox(img, 1, 1, 10, Qt::white);
            MeasureBox(img, 5, 5, 14, QColor(230, 240, 255));
        },
        [=](QImage& img, QPainter&) {  // move measures
            MeasureBox(img, 1, 1, 9, Qt::white);
            const QColor blue(0, 0, 180);
            HLine(img, 5, 12, 11, blue), HLine(img, 5, 12, 12, blue);
            // Column 11+i spans rows 8+i to 15-i, so the arrowhead narrows from eight rows to two
            // at column 14. Px drops row 15, which is outside the 15-row cell.
            for (int i = 0; i < 4; ++i) VLine(img, 11 + i, 8 + i, 15 - i, blue);
        },
        [](QImage& img, QPainter&) {  // preview of the next measure: NEXT under a note
            NoteAt(img, 6, 6, 4);
            PixelText(img, 0, 10, "NEXT", qRgb(0, 0, 0));
        },
    });
}

QImage NoteButtons()
{
    // Makes one button from a label and a note value. The returned lambda holds copies of both;
    // the pointer stays valid because every caller passes a string literal.
    auto lengthButton = [](const char* label, int value) {
        return [=](QImage& img, QPainter&) {
            PixelText(img, 0, 1, label, qRgb(0, 0, 0));
            // The head's top sits at row 11, so the stem reaches up to row 3, clear of the label
            // drawn in rows 1 to 5 at the left.
            NoteAt(img, 10, 11, value);
        };
    };
    return Strip({
        [](QImage& img, QPainter&) { Background(img, QColor(0, 255, 255)); SharpSign(img, 5, 3, kInk); },
        [](QImage& img, QPainter&) { Background(img, QColor(0, 192, 0)); FlatSign(img, 6, 2, kInk); },
        [](QImage& img, QPainter&) { Background(img, QColor(255, 255, 0)); NaturalSign(img, 5, 1, kInk); },
        [](QImage& img, QPainter&) { Background(img, QColor(0, 255, 0)); PixelText(img, 4, 5, "NO", qRgb(0, 0, 0)); },
        [](QImage& img, QPainter&) {  // clear the length
            PixelText(img, 6, 1, "0", qRgb(0, 0, 0));
            PixelText(img, 2, 8, "CLR", qRgb(200, 0, 0));
        },
        lengthButton("+2", 2), lengthButton("+4", 4), lengthButton("+8", 8), lengthButton("+16", 16),
        lengthButton("+32", 32),
        [](QImage& img, QPainter&) {  // triplet: three beamed eighths with a 3
            // The heads sit at x = 1, 6 and 11, so the stems stand at x = 4, 9 and 14. The two
            // beam rows 3–4 run from 4 to 14 and join the three stem tops.
            for (int i = 0; i < 3; ++i) NoteAt(img, 1 + 5 * i, 11, 4);
            HLine(img, 4, 14, 3, kInk), HLine(img, 4, 14, 4, kInk);
            PixelText(img, 0, 0, "3", qRgb(0, 0, 200));
        },
        [](QImage&, QPainter& p) {  // hand position of the measure
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(150, 110, 80), 0.8));
            p.setBrush(kHand);
            p.drawRoundedRect(QRectF(3, 7, 10, 7), 2, 2);
            // The first and fourth fingers start 1.5 units lower than the middle two, so they look
            // shorter.
            for (int f = 0; f < 4; ++f) p.drawRoundedRect(QRectF(3.2 + 2.5 * f, 1.5 + (f == 0 || f == 3 ? 1.5 : 0), 2.3, 7), 1, 1);
        },
        [](QImage& img, QPainter& p) {  // notes left without fingering
            NoteAt(img, 2, 11, 4);
            // A filled quarter note with a red question mark to its right.
            QuestionMark(p, QRect(8, 1, 8, 14), QColor(220, 0, 0));
        },
    });
}

QImage ReturnHint()
{
    // A 180 x 35 white picture: a 16 x 15 button at (2, 1), the first line of text to its right on
    // baseline 13, and the second line below on baseline 31.
    QImage img(180, 35, QImage::Format_RGB32);
    img.fill(Qt::white);
    QImage button(kW, kH, QImage::Format_ARGB32);
    button.fill(QColor(212, 208, 200));
    // The grey rim is drawn before the stop square, which then covers only the interior from 3 to
    // 12.
    Box(button, 0, 0, kW - 1, kH - 1, QColor(212, 208, 200), QColor(128, 128, 128));
    StopSquare(button);
    QPainter p(&img);
    p.drawImage(2, 1, button);
    QFont font("IPAGothic");
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(22, 13), QString::fromUtf8("ボタンを押すと"));
    p.drawText(QPoint(2, 31), QString::fromUtf8("楽譜の編集に戻ります。"));
    return img;
}

QImage AppIcon(int nSizePx)
{
    // Drawn eight times larger on a transparent background, then shrunk. The scale maps a 32-unit
    // design square onto nSizePx, so for 256 every unit becomes 8 pixels.
    Supersampled s(nSizePx, nSizePx, 8, Qt::transparent);
    QPainter& p = s.Painter();
    p.scale(nSizePx / 32.0, nSizePx / 32.0);  // drawn on a 32-unit square
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    // A guitar lying from lower left to upper right.
    p.translate(16, 16);
    p.rotate(-45);
    p.setBrush(QColor(90, 50, 22));
    p.drawRect(QRectF(-1.8, -15, 3.6, 14));
    p.drawRoundedRect(QRectF(-3, -16.5, 6, 4), 1.5, 1.5);
    p.setBrush(QColor(240, 200, 130));
    p.setPen(QPen(QColor(110, 60, 20), 0.8));
    p.drawEllipse(QRectF(-6, -3, 12, 11));
    p.drawEllipse(QRectF(-7.5, 4, 15, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 16, 8));
    p.drawEllipse(QPointF(0, 4.5), 2.6, 2.6);
    p.setBrush(QColor(74, 40, 20));
    p.drawRect(QRectF(-3.5, 10, 7, 1.8));
    // The shrunk image keeps the transparent corners outside the rounded square.
    return s.Finish();
}

}  // namespace art

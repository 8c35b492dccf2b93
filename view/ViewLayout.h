#pragma once
// Layout values, tables and colours shared by the score display, the guitar display, mouse
// editing and the playing-position display. The values hold the results of the last paint.
#include <array>

#include "platform/ui/Gdi.h"
#include "song/Song.h"

class CMirvantaDoc;

// Score display: x of tick 0, top of row 0, bottom of the grid.
extern int g_nScoreLeft;
extern int g_nScoreTop;
extern int g_nScoreBottom;
// Guitar display: top of the fingerboard, the string rows, the line the hand is drawn on.
extern int g_nGuitarTop;
extern int g_nStringY[6];
extern int g_nHandBandY;
constexpr int g_nStringEndX = 956;  // where the strings end on the body picture

// Top-left corner of each glyph in the notation bitmap: digits 0..9, sharp, flat.
inline constexpr CPoint g_ptGlyph[12] = {{39, 0},  {39, 35}, {39, 70}, {39, 105}, {61, 0},  {61, 35},
                                         {61, 70}, {61, 105}, {83, 0}, {83, 35},  {83, 70}, {94, 70}};
constexpr int kClefWidth = 39, kClefHeight = 145;
constexpr int kDigitWidth = 22, kDigitHeight = 35;
constexpr int kSharpWidth = 11, kFlatWidth = 12, kAccidentalHeight = 52;
constexpr int kGlyphSharp = 10, kGlyphFlat = 11;

// Guitar geometry.
constexpr int kFretPitch = 39;         // pixels per fret space
constexpr int kNutRight = 185;         // the fingerboard starts here
constexpr int kBodyLeft = 653;         // the body picture starts under fret wire 12
constexpr int kBodyTopAbove = 137;     // the body picture starts this far above the guitar top
constexpr int kHeadTopAbove = 22;
constexpr int kBodyWidth = 461, kBodyHeight = 338;
constexpr int kHeadWidth = 184, kHeadHeight = 108;
constexpr int kHintWidth = 180, kHintHeight = 35;
constexpr int kNoHand = 100;           // fret value of a finger that is not shown

// Finger marks: centre x for fret f (-1..19) in slot q is g_nMarkX[f + 1][q]; each fret's row
// is the first row moved right by whole fret spaces.
constexpr auto MakeMarkX()
{
    constexpr int kRow0[10] = {135, 118, 135, 114, 126, 138, 112, 121, 130, 139};
    std::array<std::array<int, 10>, 21> rows{};
    for (int k = 0; k < 21; ++k)
        for (int q = 0; q < 10; ++q) rows[k][q] = kRow0[q] + kFretPitch * k;
    return rows;
}
inline constexpr auto g_nMarkX = MakeMarkX();
inline constexpr int g_nMarkWidth[10] = {14, 14, 14, 10, 10, 10, 8, 8, 8, 8};

// Colours.
constexpr COLORREF kNoteNatural = RGB(0, 255, 0);   // no accidental
constexpr COLORREF kNoteSharp = RGB(0, 255, 255);
constexpr COLORREF kNoteFlat = RGB(0, 192, 0);
constexpr COLORREF kNoteNaturalSign = RGB(255, 255, 0);
constexpr COLORREF kNoteSelected = RGB(0, 0, 255);
constexpr COLORREF kNotePreview = RGB(232, 232, 232);
constexpr COLORREF kGridQuarter = RGB(128, 128, 128);
constexpr COLORREF kGridEighth = RGB(192, 192, 192);
constexpr COLORREF kGridSixteenth = RGB(223, 223, 223);
constexpr COLORREF kGridFinest = RGB(239, 239, 239);
constexpr COLORREF kStaffLine = RGB(0, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);        // palette frame and capo bar
constexpr COLORREF kFingerboard = RGB(80, 80, 0);
constexpr COLORREF kStringAtRest = RGB(192, 192, 192);
constexpr COLORREF kStringSounding = RGB(255, 255, 0);
constexpr COLORREF kHand = RGB(240, 207, 176);

// The label font (16-pixel fixed-pitch Japanese face); its face name is filled in once, when
// the view is created.
extern LOGFONT g_lfLabel;
void InitLabelFont();

// Sets g_nScoreLeft, g_nScoreTop and g_nScoreBottom for the measure centred in the client area.
int ComputeScoreLayout(const RECT& rcClient, const Measure* pMeasure);
// Sets g_nGuitarTop (never above the client area), g_nStringY and g_nHandBandY.
int ComputeGuitarLayout(int nClientHeight);

// Spacing of the finest score grid lines.
int GridStep(const CMirvantaDoc* pDoc);
// Spacing clicks are snapped to.
int SnapStep(const CMirvantaDoc* pDoc);

// Colour of an unselected note with this accidental; a value the type does not name means none.
COLORREF AccidentalColour(Accidental accidental);
COLORREF NoteColour(const Note* pNote);

// y of staff-line position k (0..15; 5..9 are the staff).
inline int StaffLineY(int k) { return g_nScoreTop + 20 * k + 4; }

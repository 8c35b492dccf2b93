/*
 * Keeps the layout values set by the latest paint and derives them from the client size, picks
 * grid and snap spacing from the document's triplet setting, and maps notes to colours.
 */
#include "view/ViewLayout.h"

#include <cstring>

#include "document/MirvantaDoc.h"
#include "res/Texts.h"

int g_nScoreLeft = 0;
int g_nScoreTop = 0;
int g_nScoreBottom = 0;
int g_nGuitarTop = 182;  // until the first guitar paint
// These defaults equal what ComputeGuitarLayout gives for top 182: 182 + 7 + 10i, and 182 - 15 for
// the hand band.
int g_nStringY[6] = {189, 199, 209, 219, 229, 239};
int g_nHandBandY = 167;

LOGFONT g_lfLabel = {-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, ""};

void InitLabelFont()
{
    // Copying at most LF_FACESIZE - 1 characters leaves the last byte zero from the initializer,
    // so the name stays terminated.
    std::strncpy(g_lfLabel.lfFaceName, txtLabelFontFace, LF_FACESIZE - 1);
}

int ComputeScoreLayout(const RECT& rcClient, const Measure* pMeasure)
{
    g_nScoreLeft = rcClient.right / 2 - MeasureLength(pMeasure) / 2 + 20;
    g_nScoreTop = rcClient.bottom / 2 - 132;
    g_nScoreBottom = rcClient.bottom / 2 + 176;
    return 0;
}

int ComputeGuitarLayout(int nClientHeight)
{
    // For example, height 400 gives top 168, strings 175..225 and hand band 153, while heights
    // under 64 clamp to 0.
    g_nGuitarTop = nClientHeight / 2 - 32;
    if (g_nGuitarTop < 0) g_nGuitarTop = 0;
    for (int i = 0; i < 6; ++i) g_nStringY[i] = g_nGuitarTop + 7 + 10 * i;
    g_nHandBandY = g_nGuitarTop - 15;
    return 0;
}

int GridStep(const CMirvantaDoc* pDoc)
{
    // Only a triplet length of 3 differs from SnapStep, with grid lines every 6 and clicks snapped
    // every 3.
    if (!pDoc->IsTriplet() || pDoc->NoteLength() == 0) return 9;
    return pDoc->NoteLength() == 3 ? 6 : pDoc->NoteLength();
}

int SnapStep(const CMirvantaDoc* pDoc)
{
    return (pDoc->IsTriplet() && pDoc->NoteLength() != 0) ? pDoc->NoteLength() : 9;
}

COLORREF AccidentalColour(Accidental accidental)
{
    switch (accidental) {
    case Accidental::Flat: return kNoteFlat;
    case Accidental::Sharp: return kNoteSharp;
    case Accidental::Natural: return kNoteNaturalSign;
    default: return kNoteNatural;
    }
}

COLORREF NoteColour(const Note* pNote)
{
    return pNote->bSelected ? kNoteSelected : AccidentalColour(pNote->nAccidental);
}

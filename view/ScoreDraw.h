#pragma once
// The score display's drawing operations: the current measure as a staff grid of coloured note
// bars with clef, signatures and the input palette. Each takes the device context to draw on.
class CDC;
class CMirvantaDoc;
struct Note;

int DrawSignatures(CDC* pDC, const CMirvantaDoc* pDoc);
int DrawTimeGrid(CDC* pDC, const CMirvantaDoc* pDoc);
int DrawStaffLines(CDC* pDC, const CMirvantaDoc* pDoc);
int DrawNote(CDC* pDC, const Note* pNote);
// The part of a previous-measure note (that measure nPrevLength ticks long) sounding on here.
int DrawCarriedNote(CDC* pDC, const Note* pNote, int nPrevLength);
// A note of the next measure, shown right of the current one (its first quarter only).
int DrawPreviewNote(CDC* pDC, const Note* pNote);
int DrawInputPalette(CDC* pDC, const CMirvantaDoc* pDoc);

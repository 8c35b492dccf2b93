#pragma once
// The guitar display's drawing operations: the neck with nineteen frets and six strings between
// the head and body pictures, and the marks of the playing position laid over it. Frets count
// from the nut with the capo included; 100 means "not shown".
#include <cstdint>

class CDC;

// The whole static picture for a client area nClientHeight high.
int DrawGuitar(CDC* pDC, int nClientHeight, int nCapo);
// Fingerboard and wires for fret spaces nFirstFret .. nFirstFret + nCount - 1.
int DrawFingerboard(CDC* pDC, int nFirstFret, int nCount);
int DrawNutAndDots(CDC* pDC);
int DrawCapo(CDC* pDC, int nCapo);
// All six strings; the sounding ones (bit i of nSoundMask) yellow from their stopping fret.
int DrawStrings(CDC* pDC, int nSoundMask, const std::int8_t* pFrets, int nCapo);
int DrawHand(CDC* pDC, int nFirstFret, int nFirstSlot, int nLastFret, int nLastSlot);
int DrawFinger(CDC* pDC, int nFret, int nSlot, const std::int8_t* pStrings, const std::int8_t* pStates);
// Puts back the picture under a hand drawn from nFirstFret over nSpan fret spaces.
int EraseHandArea(CDC* pDC, int nFirstFret, int nSpan, int nCapo);

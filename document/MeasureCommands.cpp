// The measure commands on the document: delete, insert, copy and move whole measures through the
// song's list operations, each as one change of the song.
#include "document/MeasureOps.h"
#include "document/MirvantaDoc.h"

int CMirvantaDoc::CheckMeasureOp(int nMode, int nFrom, int nTo, int nTarget) const
{
    const int nCount = CountMeasures();
    const bool bRange = nMode != kMeasureInsert;
    const bool bTarget = nMode != kMeasureDelete;
    if (bRange && nFrom > nCount) return kMeasureFromBeyond;
    if (bRange && nTo > nCount) return kMeasureToBeyond;
    if (bRange && nFrom > nTo) return kMeasureReversed;
    if (bTarget && nTarget > nCount) return kMeasureTargetBeyond;
    if (nMode == kMeasureMove && nTarget >= nFrom && nTarget <= nTo) return kMeasureTargetInside;
    return kMeasureFits;
}

void CMirvantaDoc::DoMeasureOp(int nMode, int nFrom, int nTo, int nTarget)
{
    switch (nMode) {
    case kMeasureDelete:
        FreeMeasures(DetachMeasures(nFrom, nTo));  // a whole song leaves one fresh measure behind
        break;
    case kMeasureInsert: InsertEmptyMeasureBefore(nTarget); break;
    case kMeasureCopy: InsertMeasuresBefore(CopyMeasures(nFrom, nTo), FindMeasure(nTarget)); break;
    case kMeasureMove: {
        // The target is the measure that had the number before the range left: numbers shift.
        Measure* pTarget = FindMeasure(nTarget);
        InsertMeasuresBefore(DetachMeasures(nFrom, nTo), pTarget);
        break;
    }
    default: return;
    }
    m_pCurMeasure = m_pFirstMeasure;
    SongChanged(kHintMeasureList);
}

int CMirvantaDoc::InsertEmptyMeasureBefore(int nTarget)
{
    Measure* pTarget = FindMeasure(nTarget);
    if (!pTarget) return 1;
    auto* pNew = new Measure;
    pNew->nNumber = 1;
    pNew->nBeatUnit = 4;
    pNew->nBeats = 4;
    InsertMeasuresBefore(pNew, pTarget);
    const Measure* pModel = pNew->pPrev ? pNew->pPrev : pNew->pNext;
    pNew->nBeatUnit = pModel->nBeatUnit;
    pNew->nBeats = pModel->nBeats;
    pNew->nKeyType = pModel->nKeyType;
    pNew->nKeyCount = pModel->nKeyCount;
    return 0;
}

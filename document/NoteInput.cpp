// The length and triplet state that the note-input commands compose for the next placed note.
#include <algorithm>

#include "document/MirvantaDoc.h"

void CMirvantaDoc::AddLength(int nTicks)
{
    m_nLengthSum = std::min(m_nLengthSum + nTicks, MeasureLength(m_pCurMeasure));
    if (m_bTriplet) SnapTriplet();
    else m_nNoteLength = m_nLengthSum;
}

void CMirvantaDoc::SnapTriplet()
{
    // The largest plain value within the sum; a triplet note is a third of it.
    for (int nPlain : {288, 144, 72, 36, 18, 9})
        if (m_nLengthSum >= nPlain) {
            m_nLengthSum = nPlain;
            m_nNoteLength = nPlain / 3;
            return;
        }
}

void CMirvantaDoc::ToggleTriplet()
{
    if (m_bTriplet) {
        m_bTriplet = 0;
        m_nNoteLength = m_nLengthSum;
    } else {
        m_bTriplet = 1;
        SnapTriplet();
    }
}

void CMirvantaDoc::ClearLength()
{
    m_nLengthSum = 0;
    m_nNoteLength = 0;
    m_bTriplet = 0;
}

// Song-wide settings and the settings of the current measure, each one step of the history.
#include <algorithm>

#include "document/MirvantaDoc.h"

void CMirvantaDoc::SetTuning(const int (&nTuning)[6])
{
    std::copy(std::begin(nTuning), std::end(nTuning), m_nTuning);
    SongChanged(kHintUnseen);
}

void CMirvantaDoc::SetCapo(int nCapo)
{
    m_nCapo = nCapo;
    SongChanged(kHintSettings);
}

void CMirvantaDoc::SetTempo(int nTempo)
{
    // The player reads the tempo on every tick: a song that plays goes on at the new one.
    m_transport.Player().SetTempo(nTempo);
    SongChanged(kHintUnseen, TRUE, FALSE);
}

void CMirvantaDoc::SetInstrument(int nProgram, int nOctaveShift)
{
    m_nProgram = nProgram;
    g_nOctaveShift = nOctaveShift;  // applied to each note as it is sent
    SongChanged(kHintUnseen, TRUE, FALSE);
}

void CMirvantaDoc::SetTimeSignature(int nBeats, int nBeatUnit)
{
    m_pCurMeasure->nBeats = nBeats;
    m_pCurMeasure->nBeatUnit = nBeatUnit;
    // A length composed for the old signature may not fit the new one.
    ClearLength();
    SongChanged(kHintMeasureContent);
}

void CMirvantaDoc::SetKeySignature(int nKeyType, int nKeyCount)
{
    m_pCurMeasure->nKeyType = nKeyType;
    m_pCurMeasure->nKeyCount = nKeyCount;
    SongChanged(kHintMeasureContent);
}

int CMirvantaDoc::SetMeasureHandPosition(int nPosition)
{
    int nNotes = 0;
    for (Note* n = m_pCurMeasure->pFirstNote; n; n = n->pNext, ++nNotes) n->nPosition = nPosition;
    // The engine places the notes by their hand position, and the file keeps it.
    if (nNotes > 0) SongChanged(kHintMeasureContent);
    return nNotes;
}

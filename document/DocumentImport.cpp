#include "document/DocumentImport.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "document/MirvantaDoc.h"
#include "playback/SongPlayer.h"

void TakeImportedSong(CMirvantaDoc& doc, CSong& song, int nTempo)
{
    doc.OnNewDocument();
    doc.FreeSong();
    doc.m_pFirstMeasure = std::exchange(song.m_pFirstMeasure, nullptr);
    std::copy(std::begin(song.m_nTuning), std::end(song.m_nTuning), doc.m_nTuning);
    doc.m_nProgram = song.m_nProgram;
    doc.m_nCapo = song.m_nCapo;
    g_nOctaveShift = 0;
    doc.m_pPlayer->SetTempo(nTempo);
    doc.m_pCurMeasure = doc.m_pFirstMeasure;
    doc.ResetEditState();
    doc.ResetHistory();
    doc.UpdateAllViews(kHintSong);
}

// The document's side of the song file: reading into the document and the player, and the
// messages a failed open or save shows.
#include <cstring>
#include <sstream>

#include "document/MirvantaDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WndBase.h"
#include "playback/SongPlayer.h"
#include "res/Texts.h"
#include "song/SongFile.h"
#include "song/SongText.h"

void CMirvantaDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ClearComputedFingering();
        WriteSong(ar, *this, m_pPlayer->Tempo());
        return;
    }

    CWndBase* frame = ParentFrame();
    FreeSong();
    CMirvantaDoc::OnNewDocument();
    if (!ReadSongMagic(ar)) {
        MessageBox(nullptr, txtForeignFile, txtAppCaption, MB_ICONWARNING);
        if (frame) frame->PostMessage(WM_COMMAND, ID_FILE_NEW, 0);
        return;
    }
    ReadSongBody(ar);
    ResetHistory();
    UpdateAllViews(kHintSong);
}

void CMirvantaDoc::ReadSongBody(CArchive& ar)
{
    m_pCurMeasure = nullptr;
    int nTempo = m_pPlayer->Tempo();
    try {
        ::ReadSongBody(ar, *this, nTempo);
    } catch (...) {
        m_pPlayer->SetTempo(nTempo);
        m_pCurMeasure = m_pFirstMeasure;
        throw;
    }
    m_pPlayer->SetTempo(nTempo);
    m_pCurMeasure = m_pFirstMeasure;
}

BOOL CMirvantaDoc::LoadSongBytes(const unsigned char* pBytes, std::size_t nSize)
{
    CMemFile file(1024);
    file.Attach(pBytes, static_cast<UINT>(nSize), 0);
    CArchive ar(&file, CArchive::load);
    if (!SkipSongMagic(ar)) {
        MessageBox(nullptr, txtSampleDamaged, txtAppCaption, MB_ICONWARNING);
        if (CWndBase* frame = ParentFrame()) frame->PostMessage(WM_COMMAND, ID_FILE_NEW, 0);
        return FALSE;
    }
    try {
        ReadSongBody(ar);
    } catch (const CArchiveException&) {
        // Cut-off built-in bytes: keep what was read, the song stays usable.
        MessageBox(nullptr, txtSampleDamaged, txtAppCaption, MB_ICONWARNING);
        if (!m_pFirstMeasure) AppendMeasure();
        m_pCurMeasure = m_pFirstMeasure;
        ResetHistory();
        return FALSE;
    }
    ResetHistory();
    UpdateAllViews(kHintSong);
    return TRUE;
}

CString CMirvantaDoc::DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const
{
    const char* pszFormat = kind == Failure::openForRead ? txtOpenFailed.Get()
                          : kind == Failure::damaged     ? txtFileDamaged.Get()
                                                         : txtSaveFailed.Get();
    CString s;
    s.Format(pszFormat, pszPathName);
    if (nOsError) s += CString("\n(") + std::strerror(nOsError) + ")";
    return s;
}

bool LoadSongText(std::istream& in, CMirvantaDoc& doc, std::string* pError)
{
    doc.OnNewDocument();
    int nTempo = kNewSongTempo;
    const bool bParsed = ParseSongText(in, doc, nTempo, pError);
    doc.m_pPlayer->SetTempo(nTempo);
    doc.m_pCurMeasure = doc.m_pFirstMeasure;
    doc.ResetHistory();
    doc.UpdateAllViews(kHintSong);
    return bParsed;
}

bool LoadSongTextFile(const std::string& path, CMirvantaDoc& doc, std::string* pError)
{
    std::string text;
    if (!ReadFileContents(path, text, pError)) return false;
    std::istringstream in(text);
    return LoadSongText(in, doc, pError);
}

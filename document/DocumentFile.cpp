// The document's side of the song file: reading into the document and the player, and the
// messages a failed open or save shows.
#include <cerrno>
#include <fstream>

#include "document/MirvantaDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/WndBase.h"
#include "res/Texts.h"
#include "song/SongFile.h"
#include "song/SongText.h"

// Storing first resets every note to the finger and string the user chose, with the fret cleared,
// so only the user's choices reach the file. Loading starts from a freed song in its new-song
// state.
void CMirvantaDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ClearComputedFingering();
        WriteSong(ar, *this, Tempo());
        return;
    }

    CWndBase* frame = ParentFrame();
    FreeSong();
    CMirvantaDoc::OnNewDocument();
    if (!ReadSongMagic(ar)) {
        MessageBox(nullptr, txtForeignFile, txtAppCaption, MB_ICONWARNING);
        // Posted rather than sent, so New runs only after this load has returned.
        if (frame) frame->PostMessage(WM_COMMAND, ID_FILE_NEW, 0);
        return;
    }
    ReadSongBody(ar);
    ResetHistory();
    UpdateAllViews(kHintSong);
}

// The tempo and the current measure are set even when the reader throws. A part-read song then
// still has a current measure and a tempo before the exception moves on. The reader starts from
// the current tempo and may change it.
void CMirvantaDoc::ReadSongBody(CArchive& ar)
{
    m_pCurMeasure = nullptr;
    int nTempo = Tempo();
    try {
        ::ReadSongBody(ar, *this, nTempo);
    } catch (...) {
        m_transport.Player().SetTempo(nTempo);
        m_pCurMeasure = m_pFirstMeasure;
        throw;
    }
    m_transport.Player().SetTempo(nTempo);
    m_pCurMeasure = m_pFirstMeasure;
}

BOOL CMirvantaDoc::LoadSongBytes(const unsigned char* pBytes, std::size_t nSize)
{
    CMemFile file(1024);
    file.Attach(pBytes, static_cast<UINT>(nSize), 0);
    CArchive ar(&file, CArchive::load);
    // Fails only when the bytes are too short to hold the magic.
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
        // Guarantees at least one measure even if the bytes ended before any measure was complete,
        // so the current measure is not left null.
        if (!m_pFirstMeasure) AppendMeasure();
        m_pCurMeasure = m_pFirstMeasure;
        ResetHistory();
        return FALSE;
    }
    ResetHistory();
    UpdateAllViews(kHintSong);
    return TRUE;
}

namespace {

// Whether the file starts as a song file; a file that cannot be read is left to the read itself.
bool StartsAsSong(const char* pszPathName)
{
    CFile file;
    // A file that cannot be opened or read counts as a song here, so the regular read reports that
    // failure with its own message.
    if (!file.Open(pszPathName, CFile::modeRead)) return true;
    try {
        CArchive ar(&file, CArchive::load);
        return ReadSongMagic(ar);
    } catch (...) {
        return true;
    }
}

}  // namespace

SongFileForPlay CheckSongFileForPlay(const char* pszPathName)
{
    CFile file;
    if (!file.Open(pszPathName, CFile::modeRead)) return SongFileForPlay::unopened;
    CSong song;
    int nTempo = kNewSongTempo;
    // The global shift is restored afterwards, so only checking a file never changes the shift in
    // use.
    const int nOctaveShift = g_nOctaveShift;  // the reader sets the shift as it goes
    bool bNotes = false;
    try {
        CArchive ar(&file, CArchive::load);
        if (ReadSongMagic(ar)) {
            ::ReadSongBody(ar, song, nTempo);
            bNotes = song.CountAllNotes() > 0;
        }
    } catch (...) {
        // Any read failure makes the file unplayable. So does a song that was read but holds no
        // notes.
        bNotes = false;
    }
    g_nOctaveShift = nOctaveShift;
    return bNotes ? SongFileForPlay::playable : SongFileForPlay::unplayable;
}

BOOL CMirvantaDoc::OnOpenDocument(const char* pszPathName)
{
    if (!StartsAsSong(pszPathName)) {
        CString text;
        text.Format(txtForeignFileKept, pszPathName);
        MessageBox(nullptr, text, txtAppCaption, MB_ICONWARNING);
        return FALSE;
    }
    // The file is read into a separate document, so a failed read leaves the current song
    // untouched. On success, TakeSong moves the measures across together with the octave shift the
    // reader set.
    CMirvantaDoc read;
    const int nOctaveShift = g_nOctaveShift;  // the reader sets the shift as it goes
    if (!read.CDocument::OnOpenDocument(pszPathName)) {
        // A failed read must not leave behind the shift it set partway through.
        g_nOctaveShift = nOctaveShift;
        return FALSE;
    }
    TakeSong(read, read.Tempo(), g_nOctaveShift);
    return TRUE;
}

namespace {

// The system's reason for a failure, in the program's language.
CString ReasonOf(int nOsError)
{
    CString s;
    switch (nOsError) {
    case ENOENT:
    case ENOTDIR: s = txtReasonMissing.Get(); break;
    case EACCES:
    case EPERM:
    case EROFS: s = txtReasonDenied.Get(); break;
    case ENOSPC:
    case EDQUOT: s = txtReasonFull.Get(); break;
    // An error with no text of its own is shown by its number.
    default: s.Format(txtReasonOther, nOsError); break;
    }
    return s;
}

}  // namespace

CString CMirvantaDoc::DescribeFailure(Failure kind, const char* pszPathName, int nOsError) const
{
    // Any kind other than an open failure or a damaged file gets the save text.
    const char* pszFormat = kind == Failure::openForRead ? txtOpenFailed.Get()
                          : kind == Failure::damaged     ? txtFileDamaged.Get()
                                                         : txtSaveFailed.Get();
    CString s;
    s.Format(pszFormat, pszPathName);
    // A reason is added on a new line only when the system gave an error number. Zero adds
    // nothing.
    if (nOsError) s += CString("\n（") + ReasonOf(nOsError) + "）";
    return s;
}

bool LoadSongText(std::istream& in, CMirvantaDoc& doc, std::string* pError)
{
    // Tempo, current measure, history and views are set whether the parse succeeds or not, so the
    // document is usable even after a malformed text.
    doc.OnNewDocument();
    int nTempo = kNewSongTempo;
    const bool bParsed = ParseSongText(in, doc, nTempo, pError);
    doc.Transport().Player().SetTempo(nTempo);
    doc.m_pCurMeasure = doc.m_pFirstMeasure;
    doc.ResetHistory();
    doc.UpdateAllViews(kHintSong);
    return bParsed;
}

bool LoadSongTextFile(const std::string& path, CMirvantaDoc& doc, std::string* pError)
{
    std::ifstream in(path);
    if (!in) {
        // An unreadable file returns before the document is touched.
        if (pError) *pError = "cannot read " + path;
        return false;
    }
    return LoadSongText(in, doc, pError);
}

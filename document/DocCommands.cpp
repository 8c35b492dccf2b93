// The document's File commands and the update handlers that grey song-changing commands during
// playback.
#include "document/MirvantaDoc.h"
#include "platform/core/AppBase.h"
#include "platform/core/FileDialog.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {

// Commands that change or reload the song: the File commands, the sample song, the editing
// dialogs and the note-input commands.
constexpr UINT kSongDialogsFirst = ID_TUNING, kSongDialogsLast = ID_TIME_SIGNATURE;
constexpr UINT kMeasureCommandsFirst = ID_NEXT_MEASURE_PREVIEW, kMeasureCommandsLast = ID_DELETE_MEASURES;
constexpr UINT kNoteInputFirst = ID_HAND_POSITION, kNoteInputLast = ID_SAMPLE_SONG;  // and the sample song

// The program's own dialog for song files.
int AskSongFile(BOOL bOpen, DWORD dwFlags, CString& rPath)
{
    CFileDialog dlg(bOpen, txtSongExtension, nullptr, dwFlags, txtSongFilter);
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    rPath = dlg.GetPathName();
    return IDOK;
}

}  // namespace

const MessageMap* CMirvantaDoc::GetMessageMap() const
{
    using namespace msgmap;
    static constexpr MessageEntry entries[] = {
        Command<&CMirvantaDoc::OnFileOpen>(ID_FILE_OPEN),
        Command<&CMirvantaDoc::OnFileSave>(ID_FILE_SAVE),
        Command<&CMirvantaDoc::OnFileSaveAs>(ID_FILE_SAVE_AS),
        Command<&CMirvantaDoc::OnEditUndo>(ID_EDIT_UNDO),
        Command<&CMirvantaDoc::OnEditRedo>(ID_EDIT_REDO),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateEditUndo>(ID_EDIT_UNDO),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateEditRedo>(ID_EDIT_REDO),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateIfStopped>(ID_FILE_NEW, ID_FILE_OPEN),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateIfStopped>(ID_FILE_SAVE, ID_FILE_SAVE_AS),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateIfStopped>(kSongDialogsFirst, kSongDialogsLast),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateIfStopped>(kMeasureCommandsFirst, kMeasureCommandsLast),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateIfStopped>(kNoteInputFirst, kNoteInputLast),
        UpdateCommandUI<&CMirvantaDoc::OnUpdateFingeringCommand>(ID_UNFINGERED_NOTES),
    };
    static const MessageMap map{CDocument::GetMessageMap(), entries};
    return &map;
}

void CMirvantaDoc::OnFileOpen()
{
    // The whole path goes on: a fixed-size copy would open a different file for a long path.
    CString path;
    if (AskSongFile(TRUE, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, path) == IDOK)
        if (CWinAppBase* app = AfxGetApp()) app->OpenDocumentFile(path);
}

void CMirvantaDoc::OnFileSaveAs()
{
    CString path;
    if (AskSongFile(FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, path) == IDOK) DoSave(path, TRUE);
}

void CMirvantaDoc::OnFileSave()
{
    if (!IsModified()) return;  // an unchanged song is never rewritten
    CString path = GetPathName();
    if (path.IsEmpty() && AskSongFile(FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, path) != IDOK) return;
    DoSave(path, TRUE);
}

void CMirvantaDoc::OnUpdateIfStopped(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_transport.IsPlaying());
}

void CMirvantaDoc::OnUpdateFingeringCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_transport.IsFingeringComputed() && !m_transport.IsPlaying());
}

CString CMirvantaDoc::SaveModifiedPrompt() const
{
    CString s;
    s.Format(txtSaveChanges.Get(), (GetPathName().IsEmpty() ? GetTitle() : GetPathName()).c_str());
    return s;
}

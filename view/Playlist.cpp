// The playlist: the file dialog with its panel that collects song files, the order they play
// in, and the command that starts them.
#include "view/Playlist.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "dialogs/templates/DialogTables.h"
#include "document/MirvantaDoc.h"
#include "platform/core/AppBase.h"
#include "platform/core/FileDialog.h"
#include "platform/ui/Dialog.h"
#include "res/Texts.h"
#include "view/MirvantaView.h"

std::vector<CString> g_arrPlaylist;
std::vector<int> g_pPlayOrder;
int g_nPlayPos = 0;
int g_bRandomPlay = 0;
int g_bPlaylistAccepted = 0;

namespace {

constexpr int kMaxPath = 260;

LRESULT ListMessage(CWnd* pPanel, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    CWnd* list = pPanel->GetDlgItem(IDC_PL_LIST);
    return list ? list->SendMessage(message, wParam, lParam) : LB_ERR;
}

void AddUnlessListed(CWnd* pPanel, const CString& path)
{
    if (ListMessage(pPanel, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(path.c_str())) == LB_ERR)
        ListMessage(pPanel, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

CString AskDialogPath(CWnd* pFileDialog, UINT message)
{
    char buffer[kMaxPath];
    if (pFileDialog->SendMessage(message, kMaxPath, reinterpret_cast<LPARAM>(buffer)) <= 0) return CString();
    return CString(buffer);
}

// Every song file of the folder the dialog shows, by name.
void AddAllSongs(CWnd* pPanel)
{
    const CString folder = AskDialogPath(pPanel->GetParent(), CDM_GETFOLDERPATH);
    if (folder.IsEmpty()) return;
    const std::string suffix = std::string(".") + txtSongExtension.Get();
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.c_str(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.size() > suffix.size() && name.ends_with(suffix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    const bool bSlash = folder.c_str()[folder.GetLength() - 1] == '/';
    for (const std::string& name : names) AddUnlessListed(pPanel, folder + (bSlash ? "" : "/") + CString(name));
}

// Moves the selected entry one place up (nStep -1) or down (+1), keeping it selected.
void MoveSelected(CWnd* pPanel, int nStep)
{
    const auto sel = static_cast<int>(ListMessage(pPanel, LB_GETCURSEL));
    const auto count = static_cast<int>(ListMessage(pPanel, LB_GETCOUNT));
    if (sel == LB_ERR || sel + nStep < 0 || sel + nStep >= count) return;
    CString text;
    ListMessage(pPanel, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(&text));
    ListMessage(pPanel, LB_DELETESTRING, static_cast<WPARAM>(sel));
    const int to = sel + nStep;
    ListMessage(pPanel, LB_INSERTSTRING, static_cast<WPARAM>(to), reinterpret_cast<LPARAM>(text.c_str()));
    ListMessage(pPanel, LB_SETCURSEL, static_cast<WPARAM>(to));
}

// OK: the list becomes the playlist, in order or shuffled.
void AcceptList(CWnd* pPanel)
{
    const auto count = static_cast<int>(ListMessage(pPanel, LB_GETCOUNT));
    if (count <= 0) return;
    g_arrPlaylist.clear();
    for (int i = 0; i < count; ++i) {
        CString text;
        ListMessage(pPanel, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text));
        g_arrPlaylist.push_back(text);
    }
    g_bRandomPlay = pPanel->GetDlgItem(IDC_PL_RANDOM)->SendMessage(BM_GETCHECK) == BST_CHECKED;
    g_pPlayOrder.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) g_pPlayOrder[static_cast<std::size_t>(i)] = i;
    if (g_bRandomPlay) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        ShufflePlayOrder(g_pPlayOrder);
    }
    g_bPlaylistAccepted = 1;
    pPanel->GetParent()->SendMessage(WM_COMMAND, IDCANCEL);
}

}  // namespace

void ShufflePlayOrder(std::vector<int>& order)
{
    const std::size_t n = order.size();
    for (std::size_t i = 0; i < 2 * n; ++i) std::swap(order[static_cast<std::size_t>(std::rand()) % n], order[0]);
}

LRESULT PlaylistHook(CWndBase* pPanelBase, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* pPanel = dynamic_cast<CWnd*>(pPanelBase);
    if (!pPanel) return 0;
    CWnd* pFileDialog = pPanel->GetParent();
    switch (message) {
    case WM_INITDIALOG:
        for (UINT nID : {kFileNameLabelId, kFileNameEditId, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)})
            pFileDialog->SendMessage(CDM_HIDECONTROL, nID);
        pPanel->GetDlgItem(IDC_PL_RANDOM)->SendMessage(BM_SETCHECK, g_bRandomPlay ? BST_CHECKED : BST_UNCHECKED);
        for (const CString& path : g_arrPlaylist) ListMessage(pPanel, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
        g_bPlaylistAccepted = 0;
        return 0;
    case WM_NOTIFY: {
        const UINT code = reinterpret_cast<const FileDialogNotify*>(lParam)->code;
        // The dialog's own Open never closes it: a song is added by selecting it.
        if (code == CDN_FILEOK) return 1;
        if (code == CDN_SELCHANGE) {
            const CString path = AskDialogPath(pFileDialog, CDM_GETFILEPATH);
            // A folder whose name holds the extension is no song.
            std::error_code error;
            if (path.Find(CString(".") + txtSongExtension.Get()) >= 0 && !std::filesystem::is_directory(path.c_str(), error))
                AddUnlessListed(pPanel, path);
        }
        return 0;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return 0;
        switch (LOWORD(wParam)) {
        case IDC_PL_ADD_ALL: AddAllSongs(pPanel); break;
        case IDC_PL_REMOVE_ALL: ListMessage(pPanel, LB_RESETCONTENT); break;
        case IDC_PL_REMOVE:
            if (const LRESULT sel = ListMessage(pPanel, LB_GETCURSEL); sel != LB_ERR)
                ListMessage(pPanel, LB_DELETESTRING, static_cast<WPARAM>(sel));
            break;
        case IDC_PL_UP: MoveSelected(pPanel, -1); break;
        case IDC_PL_DOWN: MoveSelected(pPanel, +1); break;
        case IDC_PL_OK: AcceptList(pPanel); break;
        case IDC_PL_CANCEL:
            g_bPlaylistAccepted = 0;
            pFileDialog->SendMessage(WM_COMMAND, IDCANCEL);
            break;
        default: break;
        }
        return 0;
    default: return 0;
    }
}

void CMirvantaView::OnPlaylist()
{
    if (GetDocument()->Transport().IsRunning()) OnPause();
    const std::optional<std::vector<BYTE>> panel = BuildTemplate(kPlaylistPanelTable);
    if (!panel) return;
    CFileDialog dlg(TRUE, txtSongExtension, nullptr,
                    OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, txtSongFilter, this);
    dlg.SetTitle(txtPlaylistTitle);
    dlg.SetPanel(*panel, PlaylistHook);
    dlg.DoModal();  // it always ends through its Cancel
    if (g_bPlaylistAccepted && !g_arrPlaylist.empty()) {
        OnPause();
        GetDocument()->Transport().SetPlaylistMode(true);
        g_nPlayPos = 0;
        OnPlayFinished(0, 0);
    }
    g_bPlaylistAccepted = 0;
}

LRESULT CMirvantaView::OnPlayFinished(WPARAM, LPARAM)
{
    if (!GetDocument()->Transport().IsPlaylistMode()) return 0;  // stopped since it was posted
    CWinAppBase* pApp = AfxGetApp();
    // The list repeats until playback is stopped. A song that does not open has been reported by
    // the open path; it leaves the order, so the list goes on and never reports it again. A file
    // that opens but cannot play leaves it without a word.
    while (pApp && !g_pPlayOrder.empty()) {
        if (g_nPlayPos > static_cast<int>(g_pPlayOrder.size()) - 1) g_nPlayPos = 0;
        const auto at = g_pPlayOrder.begin() + g_nPlayPos;
        const int nIndex = *at;
        if (nIndex < 0 || nIndex >= static_cast<int>(g_arrPlaylist.size())) {
            g_pPlayOrder.erase(at);
            continue;
        }
        const CString path = g_arrPlaylist[static_cast<std::size_t>(nIndex)];
        const SongFileForPlay check = CheckSongFileForPlay(path);
        if (check != SongFileForPlay::unplayable && pApp->OpenDocumentFile(path)) {
            g_nPlayPos += 1;
            OnPlay();
            return 0;
        }
        // A song that could play was not opened: the user kept the changed song rather than
        // saving or dropping it.
        if (check == SongFileForPlay::playable) break;
        g_pPlayOrder.erase(at);
    }
    GetDocument()->Transport().SetPlaylistMode(false);
    return 0;
}

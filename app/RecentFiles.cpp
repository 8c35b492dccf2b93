// The File menu's recent songs and the settings file that keeps them.
#include <filesystem>
#include <vector>

#include "app/MirvantaApp.h"
#include "platform/core/UserDirs.h"
#include "platform/ui/RecentFileMenu.h"
#include "platform/ui/WinUser.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {
// Appended straight to the config folder's path, so it carries its own leading slash.
constexpr char kSettingsFile[] = "/mirvanta.conf";
}

const MessageMap* CMirvantaApp::GetMessageMap() const
{
    // The four recent-file items share one handler, which gets the item's ID. Three help IDs all
    // open the guide. Import and export share one enabling rule.
    static constexpr MessageEntry entries[] = {
        msgmap::CommandRange<&CMirvantaApp::OnOpenRecentFile>(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4),
        msgmap::UpdateCommandUI<&CMirvantaApp::OnUpdateRecentFileMenu>(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4),
        msgmap::Command<&CMirvantaApp::OnAppAbout>(ID_APP_ABOUT),
        msgmap::Command<&CMirvantaApp::OnHelpTopics>(ID_HELP_FINDER),
        msgmap::Command<&CMirvantaApp::OnHelpTopics>(ID_HELP),
        msgmap::Command<&CMirvantaApp::OnHelpTopics>(ID_DEFAULT_HELP),
        msgmap::Command<&CMirvantaApp::OnContextHelp>(ID_CONTEXT_HELP),
        msgmap::Command<&CMirvantaApp::OnFileImportXml>(ID_FILE_IMPORT_XML),
        msgmap::Command<&CMirvantaApp::OnFileExportXml>(ID_FILE_EXPORT_XML),
        msgmap::UpdateCommandUI<&CMirvantaApp::OnUpdateXmlCommand>(ID_FILE_IMPORT_XML, ID_FILE_EXPORT_XML),
    };
    // The base class's map is passed in as the next map to search.
    static const MessageMap map{CWinApp::GetMessageMap(), entries};
    return &map;
}

void CMirvantaApp::LoadSettings()
{
    // Without a config folder of our own the program runs on defaults and keeps nothing.
    const CString dir = UserConfigDir();
    GetProfile().Load(dir.IsEmpty() ? "" : (dir + kSettingsFile).c_str());
    m_recentFiles.ReadList(GetProfile());
}

void CMirvantaApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    // The settings are written and the menu refreshed only when Add reports that the list changed.
    if (m_recentFiles.Add(lpszPathName)) RecentFilesChanged();
}

void CMirvantaApp::RecentFilesChanged()
{
    // The list must be in the profile before Save, or the file keeps the old list.
    m_recentFiles.WriteList(GetProfile());
    GetProfile().Save();
    ShowRecentFiles();
}

void CMirvantaApp::ShowRecentFiles()
{
    // LoadSettings runs before the main window exists; InitInstance calls this again once the
    // window is up.
    if (!m_pMainWnd) return;
    std::vector<CString> names;
    for (int i = 0; i < m_recentFiles.GetSize(); ++i) names.push_back(m_recentFiles.GetDisplayName(i));
    UpdateRecentFileMenu(m_pMainWnd, ID_FILE_MRU_FILE1, kRecentFileCount, names, txtMenuRecentFiles);
}

void CMirvantaApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    // Opening a recent song is an Open: allowed exactly when that command is.
    CCmdUI open(ID_FILE_OPEN);
    if (m_pMainWnd) open.DoUpdate(m_pMainWnd);
    // The item's offset is its list index: ID_FILE_MRU_FILE3 gives 2, so it is enabled only while
    // the list holds at least three songs.
    pCmdUI->Enable(open.m_bEnabled && static_cast<int>(pCmdUI->m_nID - ID_FILE_MRU_FILE1) < m_recentFiles.GetSize());
}

void CMirvantaApp::OnOpenRecentFile(UINT nID)
{
    const int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    // Guards against a menu that is older than the list.
    if (nIndex >= m_recentFiles.GetSize()) return;
    const CString path = m_recentFiles[nIndex];
    std::error_code ec;
    // Only a file known to be absent is dropped; if existence cannot be checked (ec set), opening
    // is still tried.
    if (!std::filesystem::exists(path.str(), ec) && !ec) {
        CString text;
        text.Format(txtRecentFileMissing, path.c_str());
        AfxMessageBox(text, MB_ICONWARNING | MB_OK);
        m_recentFiles.Remove(nIndex);
        RecentFilesChanged();
        return;
    }
    // This goes through the extension check, so a MusicXML or MIDI entry is imported rather than
    // opened.
    OpenDocumentFile(path);  // which puts it first again
}

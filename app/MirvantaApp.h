#pragma once
// The application: one running instance, the document template, the command line, the main window,
// the recent-file list, and a changed song kept across an end by signal.
#include "platform/core/RecentFileList.h"
#include "platform/ui/WinApp.h"

class CMirvantaApp : public CWinApp {
public:
    CMirvantaApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // Keeps a changed song and the window's state for the next start before the program ends.
    void OnQuitSignal(int nSignal) override;
    // Puts the song first on the File menu's list and keeps the list in the settings.
    void AddToRecentFileList(LPCTSTR lpszPathName) override;
    // The Help menu (HelpCommands.cpp): the about box; the user guide in the browser (F1); the
    // prompt of the command under the next click (Shift+F1).
    void OnAppAbout();
    void OnHelpTopics();
    void OnContextHelp();
    // Where the user guide is; empty when it is not there.
    static CString UserGuidePath();
    // A MusicXML score (by its extension) is imported as a new song; anything else opens as a song.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE) override;

protected:
    const MessageMap* GetMessageMap() const override;

private:
    // Refuses the start with a warning naming the file that was not opened, if any; TRUE when the
    // program may start.
    BOOL TakeInstanceLock(const CCommandLineInfo& cmdInfo);
    // The settings and the recent-file list from the user's config folder.
    void LoadSettings();
    // A recent-file item: opens the song, or, when the file has gone, says so and drops it.
    void OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    // The list changed: into the settings file and the menu.
    void RecentFilesChanged();
    void ShowRecentFiles();
    // MusicXML (MusicXmlCommands.cpp): File commands, and a score replacing the song.
    void OnFileImportXml();
    void OnFileExportXml();
    void OnUpdateXmlCommand(CCmdUI* pCmdUI);
    void ImportScore(const CString& path, BOOL bAskOptions);
    // Opens a song file; one that cannot be read leaves the song, its name and title as they were.
    CDocument* OpenSongFile(LPCTSTR lpszFileName, BOOL bAddToMRU);

    CRecentFileList m_recentFiles;
};

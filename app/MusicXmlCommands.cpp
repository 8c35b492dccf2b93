// MusicXML in the window: File → import and export, and scores opened from the command line or
// dropped on the window. A score that cannot be read leaves the song as it was.
#include <string>
#include <vector>

#include "app/MirvantaApp.h"
#include "dialogs/MusicXmlDialogs.h"
#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MusicXmlExport.h"
#include "exchange/MusicXmlImport.h"
#include "platform/core/FileDialog.h"
#include "platform/core/MessageBox.h"
#include "res/Ids.h"
#include "res/Texts.h"

CDocument* CMirvantaApp::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    if (!IsMusicXmlName(lpszFileName)) return OpenSongFile(lpszFileName, bAddToMRU);
    // From the command line the window does not exist yet: a new song brings it up.
    if (!GetDocument()) OnFileNew();
    if (!GetDocument()) return nullptr;
    ImportScore(lpszFileName, FALSE);
    return GetDocument();
}

void CMirvantaApp::OnFileImportXml()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, txtXmlFilter);
    if (dlg.DoModal() == IDOK) ImportScore(dlg.GetPathName(), TRUE);
}

void CMirvantaApp::ImportScore(const CString& path, BOOL bAskOptions)
{
    auto* pDoc = static_cast<CMirvantaDoc*>(GetDocument());
    std::vector<ScorePart> candidates;
    std::string error;
    if (!ListMusicXmlCandidates(path.str(), candidates, error)) {
        MessageBox(nullptr, error.c_str(), txtAppCaption, MB_ICONWARNING);
        return;
    }
    ImportOptions options;
    if (bAskOptions) {
        CXmlImportDialog dlg;
        if (dlg.DoModal() != IDOK) return;
        options.bFingering = dlg.m_bFingering != 0;
    }
    if (candidates.size() > 1) {
        CXmlPartDialog dlg;
        for (const ScorePart& p : candidates) dlg.m_parts.push_back(p.strName);
        if (dlg.DoModal() != IDOK) return;
        options.strPart = candidates[static_cast<std::size_t>(dlg.m_nPart)].strId;
    } else if (!candidates.empty()) {
        options.strPart = candidates.front().strId;
    }
    CSong song;
    int nTempo = kNewSongTempo;
    ImportReport report;
    if (!ImportMusicXmlFile(path.str(), options, song, nTempo, report, error)) {
        MessageBox(nullptr, error.c_str(), txtAppCaption, MB_ICONWARNING);
        return;
    }
    if (!pDoc->SaveModified()) return;
    TakeImportedSong(*pDoc, song, nTempo);
    pDoc->ClearPathName();
    pDoc->SetTitle(txtUntitled);
    MessageBox(nullptr, report.Text().c_str(), txtXmlImportCaption, MB_ICONINFORMATION);
}

void CMirvantaApp::OnFileExportXml()
{
    auto* pDoc = static_cast<CMirvantaDoc*>(GetDocument());
    CFileDialog dlg(FALSE, "musicxml", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, txtXmlExportFilter);
    if (dlg.DoModal() != IDOK) return;
    // The fingering written is the engine's for the song as it stands.
    pDoc->Transport().CompileIfStale();
    std::string error;
    if (!ExportMusicXmlFile(*pDoc, pDoc->Tempo(), dlg.GetPathName().str(), error))
        MessageBox(nullptr, error.c_str(), txtAppCaption, MB_ICONWARNING);
}

void CMirvantaApp::OnUpdateXmlCommand(CCmdUI* pCmdUI)
{
    const auto* pDoc = static_cast<const CMirvantaDoc*>(GetDocument());
    pCmdUI->Enable(pDoc && !pDoc->Transport().IsPlaying());
}

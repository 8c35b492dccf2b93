// MusicXML and MIDI files in the window: File → import (and MusicXML export), and files opened
// from the command line or dropped on the window. A file that cannot be read leaves the song as it was.
#include <string>
#include <vector>

#include "app/MirvantaApp.h"
#include "dialogs/MusicXmlDialogs.h"
#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MidiImport.h"
#include "exchange/MusicXmlExport.h"
#include "exchange/MusicXmlImport.h"
#include "platform/core/FileDialog.h"
#include "platform/core/MessageBox.h"
#include "res/Ids.h"
#include "res/Texts.h"

namespace {

// A track as the list shows it: number, name, sound, channel, notes and their range.
std::string TrackLine(const MidiTrackInfo& t)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    auto name = [](int nKey) { return kNames[nKey % 12] + std::to_string(nKey / 12 - 1); };
    CString s;
    s.Format(txtMidiTrackLine.Get(), t.nNumber, t.strName.c_str(), t.nProgram + 1, t.nChannel, t.nNotes,
             name(t.nLowest).c_str(), name(t.nHighest).c_str());
    return s.str();
}

// The tracks to read: the default ones, or the one the user picks when there are several.
bool ChooseTracks(const std::vector<MidiTrackInfo>& tracks, std::vector<int>& chosen)
{
    if (tracks.size() < 2) return true;
    CXmlPartDialog dlg;
    dlg.m_parts.push_back(txtMidiDefaultTracks.Get());
    for (const MidiTrackInfo& t : tracks) dlg.m_parts.push_back(TrackLine(t));
    if (dlg.DoModal() != IDOK) return false;
    if (dlg.m_nPart > 0) chosen.push_back(dlg.m_nPart);
    return true;
}

// The imported song replaces the document's, after the user saved or dropped the old one.
void TakeSong(CMirvantaDoc& doc, CSong& song, int nTempo, const ImportReport& report)
{
    if (!doc.SaveModified()) return;
    TakeImportedSong(doc, song, nTempo);
    doc.ClearPathName();
    doc.SetTitle(txtUntitled);
    MessageBox(nullptr, report.Text().c_str(), txtXmlImportCaption, MB_ICONINFORMATION);
}

void ImportMidi(CMirvantaDoc& doc, const std::string& path)
{
    std::vector<MidiTrackInfo> tracks;
    std::vector<int> chosen;
    std::string error;
    CSong song;
    int nTempo = kNewSongTempo;
    ImportReport report;
    if (ListMidiTracks(path, tracks, error) && !ChooseTracks(tracks, chosen)) return;
    if (!error.empty() || !ImportMidiFile(path, chosen, song, nTempo, report, error)) {
        MessageBox(nullptr, error.c_str(), txtAppCaption, MB_ICONWARNING);
        return;
    }
    TakeSong(doc, song, nTempo, report);
}

}  // namespace

CDocument* CMirvantaApp::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    if (!IsMusicXmlName(lpszFileName) && !IsMidiName(lpszFileName)) return OpenSongFile(lpszFileName, bAddToMRU);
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
    if (IsMidiName(path.str())) {
        ImportMidi(*pDoc, path.str());
        return;
    }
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
    TakeSong(*pDoc, song, nTempo, report);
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

/*
 * Loads songs for the tool's commands and pulls switches out of argument lists. main calls
 * TakeImportSwitches before dispatch, which records --part and --no-fingering in the one
 * ImportOptions that ToolImportOptions keeps; LoadSongForTool later hands those same options to
 * the MusicXML importer. LoadSongForTool chooses its loader in order: a MusicXML file name, the
 * literal --sample, a name ending in .txt, then anything else as a song file.
 */
#include "tools/ToolCommon.h"

#include <algorithm>
#include <iostream>

#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MusicXmlImport.h"
#include "song/SongText.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "res/Resources.h"

ImportOptions& ToolImportOptions()
{
    static ImportOptions options;
    return options;
}

bool TakeImportSwitches(ToolArgs& args)
{
    ImportOptions& options = ToolImportOptions();
    options.bFingering = !TakeSwitch(args, "--no-fingering");
    // Only the first --part is taken; its ID is the element after it.
    const auto part = std::find(args.begin(), args.end(), "--part");
    if (part == args.end()) return true;
    // A trailing --part with no ID fails and leaves the arguments as they were.
    if (part + 1 == args.end()) return false;
    options.strPart = part[1];
    args.erase(part, part + 2);
    return true;
}

bool LoadSongForTool(const std::string& what, CMirvantaDoc& doc)
{
    if (IsMusicXmlName(what)) {
        CSong song;
        int nTempo = kNewSongTempo;
        ImportReport report;
        std::string error;
        if (!ImportMusicXmlFile(what, ToolImportOptions(), song, nTempo, report, error)) {
            std::cerr << error << "\n";
            return false;
        }
        std::cerr << report.Text() << "\n";
        TakeImportedSong(doc, song, nTempo);
        return true;
    }
    // This is checked after the MusicXML test, so "--sample" is never taken for a score name.
    if (what == "--sample") {
        const HRSRC res = FindResource(AfxGetResourceHandle(), IDR_SAMPLE_SONG, "SONG");
        const BYTE* bytes = LockResource(LoadResource(AfxGetResourceHandle(), res));
        if (!bytes || !doc.LoadSongBytes(bytes, SizeofResource(AfxGetResourceHandle(), res))) {
            std::cerr << "mirvanta-tool: the built-in sample song could not be read\n";
            return false;
        }
        doc.ResetEditState();
        return true;
    }
    // The length must exceed 4, so a bare ".txt" is opened as a song file instead.
    if (what.size() > 4 && what.compare(what.size() - 4, 4, ".txt") == 0) {
        std::string error;
        if (!LoadSongTextFile(what, doc, &error)) {
            std::cerr << what << ": " << error << "\n";
            return false;
        }
        return true;
    }
    // A foreign magic shows a warning but leaves a new song: that is a failure for the tool.
    bool bWarned = false;
    // While the document opens, message boxes go to stderr and get their default answer. The
    // previous handler is put back straight after, so the handler's captures end their use with
    // this call.
    auto previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        bWarned = true;
        std::cerr << what << ": " << r.strText.c_str() << "\n";
        return DefaultMessageBoxAnswer(r.nType);
    });
    const BOOL ok = doc.OnOpenDocument(what.c_str());
    SetMessageBoxHandler(previous);
    // Any warning makes the load fail even when OnOpenDocument reported success.
    return ok && !bWarned;
}

bool TakeSwitch(ToolArgs& args, const std::string& name)
{
    // remove/erase drops every copy: "--json --json" leaves none, and true is returned once.
    const auto end = std::remove(args.begin(), args.end(), name);
    const bool bFound = end != args.end();
    args.erase(end, args.end());
    return bFound;
}

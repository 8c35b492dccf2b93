// import IN OUT.mvn: a MusicXML score or a Standard MIDI File saved as a song file.
#include <iostream>
#include <sstream>

#include "document/DocumentImport.h"
#include "document/MirvantaDoc.h"
#include "exchange/MidiImport.h"
#include "exchange/MusicXmlImport.h"
#include "platform/core/MessageBox.h"
#include "tools/ToolCommon.h"

namespace {

// Takes --track N[,M...] out of the arguments; false when the list is not numbers.
bool TakeTracks(ToolArgs& args, std::vector<int>& tracks)
{
    // Without --track, true with the list empty. A --track with no value after it, an item that is
    // not a whole number ("3x" stops after "3"; "1,,2" gives an empty item), or a list that yields
    // no numbers gives false.
    const auto at = std::find(args.begin(), args.end(), "--track");
    if (at == args.end()) return true;
    if (at + 1 == args.end()) return false;
    std::istringstream list(at[1]);
    for (std::string item; std::getline(list, item, ',');) {
        std::size_t used = 0;
        int n = 0;
        try {
            // stoi throws on text that is not a number or is out of range; either case makes the
            // list invalid.
            n = std::stoi(item, &used);
        } catch (const std::exception&) {
            return false;
        }
        if (used != item.size()) return false;
        tracks.push_back(n);
    }
    // The switch and its value are removed, so the remaining count check sees only IN and OUT.
    args.erase(at, at + 2);
    return !tracks.empty();
}

// The tempo starts at kNewSongTempo and is passed to the import, which may set it. The import
// report goes to stderr even on success.
bool LoadMidi(const std::string& path, const std::vector<int>& tracks, CMirvantaDoc& doc)
{
    CSong song;
    int nTempo = kNewSongTempo;
    ImportReport report;
    std::string error;
    if (!ImportMidiFile(path, tracks, song, nTempo, report, error)) {
        std::cerr << error << "\n";
        return false;
    }
    std::cerr << report.Text() << "\n";
    TakeImportedSong(doc, song, nTempo);
    return true;
}

}  // namespace

int CmdImport(const ToolArgs& given)
{
    ToolArgs args = given;
    std::vector<int> tracks;
    const bool bTracks = TakeTracks(args, tracks);
    // The usage is printed for a bad track list, a count other than two, an input that is neither
    // MusicXML nor MIDI by name, or tracks given with a non-MIDI input.
    if (!bTracks || args.size() != 2 || !(IsMusicXmlName(args[0]) || IsMidiName(args[0])) ||
        (!tracks.empty() && !IsMidiName(args[0]))) {
        std::cerr << "usage: mirvanta-tool import IN.musicxml|IN.xml|IN.mxl OUT.mvn [--part ID] [--no-fingering]\n"
                     "       mirvanta-tool import IN.mid|IN.midi OUT.mvn [--track N[,M...]]\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!(IsMidiName(args[0]) ? LoadMidi(args[0], tracks, doc) : LoadSongForTool(args[0], doc))) return 1;
    // While saving, any message box text goes to stderr and gets its type's default answer; the
    // previous handler is restored afterwards, whatever the save returned.
    auto previous = SetMessageBoxHandler([](const MessageBoxRequest& r) {
        std::cerr << r.strText.c_str() << "\n";
        return DefaultMessageBoxAnswer(r.nType);
    });
    const BOOL ok = doc.OnSaveDocument(args[1].c_str());
    SetMessageBoxHandler(previous);
    return ok ? 0 : 1;
}

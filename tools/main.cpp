// mirvanta-tool: the program's work without a window.
#include <cstring>
#include <iostream>

#include "res/Resources.h"
#include "tools/ToolCommon.h"

namespace {

// One entry per command: the name matched against argv[1], the handler given the arguments after
// it, and the line Usage prints.
struct Command {
    const char* pszName;
    int (*pfn)(const ToolArgs&);
    const char* pszUsage;
};

// Lookup takes the first exact name match, and this order is the order of the usage listing.
const Command kCommands[] = {
    {"info", CmdInfo, "info FILE|--sample      header values, measure and note counts"},
    {"finger", CmdFinger,
     "finger FILE [--json|--check] [--why [--summary]] [--rules-only]  string, fret and finger of every note, then the result;\n"
     "                          --check: the hand-check figures; --rules-only: without the repair pass"},
    {"why", CmdWhy, "why FILE MEASURE ORDINAL  why the engine put that note where it is, in Japanese and English"},
    {"tab", CmdTab, "tab FILE [--rules-only]  tablature with the finger beside each fret"},
    {"compile", CmdCompile, "compile FILE [--rules-only]  the song's MIDI track in hex, 32 bytes a line"},
    {"export-midi", CmdExportMidi, "export-midi FILE OUT.mid  a Standard MIDI File (type 0)"},
    {"render", CmdRender, "render FILE OUT.wav     the song through FluidSynth into a WAV file, offline"},
    {"dialog-templates", CmdDialogTemplates, "dialog-templates        each dialog's template bytes in hex, 32 bytes a line"},
    {"import", CmdImport,
     "import IN OUT.mvn [--track N[,M]]  a MusicXML score (.musicxml, .xml, .mxl) or a MIDI file (.mid, .midi) as a song file"},
    {"export-musicxml", CmdExportMusicXml,
     "export-musicxml FILE OUT.musicxml|OUT.mxl  the song with its computed fingering as MusicXML"},
    {"listen", CmdListen,
     "listen FILE IN.wav [--tempo N] [--start M] [--end M] [--json]  each expected note right, wrong or missing, and the summary"},
    {"play", CmdPlay, "play FILE [--midi-out SPEC] [--virtual-clock] [--timer-log PATH]  play in real time"},
};

// Returns 2, the same status commands use for bad arguments, so main can return it directly.
int Usage()
{
    std::cerr << "usage: mirvanta-tool COMMAND ...\n";
    for (const Command& c : kCommands) std::cerr << "  " << c.pszUsage << "\n";
    std::cerr << "FILE is a song file, a song in text form (.txt), a MusicXML score, or --sample for the built-in song.\n"
                 "A MusicXML score is read with: --part ID  the part to read; --no-fingering  without its fingering.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Resources are installed before any command runs.
    InstallResources();
    if (argc < 2) return Usage();
    // The program name and the command name are dropped; handlers see only what follows.
    ToolArgs args(argv + 2, argv + argc);
    // The import switches are removed for every command before dispatch, so --part and
    // --no-fingering apply to whichever command loads a MusicXML score. A --part with no ID ends
    // in the usage.
    if (!TakeImportSwitches(args)) return Usage();
    for (const Command& c : kCommands)
        if (std::strcmp(argv[1], c.pszName) == 0) return c.pfn(args);
    // An unknown command also gets the usage and status 2.
    return Usage();
}

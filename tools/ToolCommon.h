#pragma once
// Shared pieces of the command-line tool's commands.
#include <string>
#include <vector>

class CMirvantaDoc;
struct ImportOptions;

using ToolArgs = std::vector<std::string>;

// Loads a song for a command: a song file, a song in text form (.txt), a MusicXML score (its
// import report to stderr), or "--sample" for the built-in song. Prints the reason to stderr and
// returns false on failure.
bool LoadSongForTool(const std::string& what, CMirvantaDoc& doc);

// How MusicXML scores are imported, set from the command line by TakeImportSwitches.
ImportOptions& ToolImportOptions();
// Takes --part ID and --no-fingering out of the arguments; false when --part has no ID.
bool TakeImportSwitches(ToolArgs& args);

// Removes every occurrence of a switch ("--rules-only") from the arguments; true when there was one.
bool TakeSwitch(ToolArgs& args, const std::string& name);

int CmdInfo(const ToolArgs& args);
int CmdFinger(const ToolArgs& args);
int CmdWhy(const ToolArgs& args);
int CmdTab(const ToolArgs& args);
int CmdCompile(const ToolArgs& args);
int CmdExportMidi(const ToolArgs& args);
int CmdRender(const ToolArgs& args);
int CmdPlay(const ToolArgs& args);
int CmdListen(const ToolArgs& args);
int CmdDialogTemplates(const ToolArgs& args);
int CmdImport(const ToolArgs& args);
int CmdExportMusicXml(const ToolArgs& args);

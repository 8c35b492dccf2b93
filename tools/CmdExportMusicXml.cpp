// export-musicxml FILE OUT: the song fingered by the engine, as MusicXML (.mxl compressed).
#include <iostream>

#include "document/MirvantaDoc.h"
#include "exchange/MusicXmlExport.h"
#include "tools/ToolCommon.h"

int CmdExportMusicXml(const ToolArgs& args)
{
    if (args.size() != 2) {
        std::cerr << "usage: mirvanta-tool export-musicxml FILE OUT.musicxml|OUT.mxl\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    doc.CompileSong();
    std::string error;
    if (!ExportMusicXmlFile(doc, doc.Tempo(), args[1], error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}

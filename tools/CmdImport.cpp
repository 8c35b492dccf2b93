// import IN OUT.mvn: a MusicXML score saved as a song file.
#include <iostream>

#include "document/MirvantaDoc.h"
#include "exchange/MusicXmlImport.h"
#include "platform/core/MessageBox.h"
#include "tools/ToolCommon.h"

int CmdImport(const ToolArgs& args)
{
    if (args.size() != 2 || !IsMusicXmlName(args[0])) {
        std::cerr << "usage: mirvanta-tool import IN.musicxml|IN.xml|IN.mxl OUT.mvn [--part ID] [--no-fingering]\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    auto previous = SetMessageBoxHandler([](const MessageBoxRequest& r) {
        std::cerr << r.strText.c_str() << "\n";
        return DefaultMessageBoxAnswer(r.nType);
    });
    const BOOL ok = doc.OnSaveDocument(args[1].c_str());
    SetMessageBoxHandler(previous);
    return ok ? 0 : 1;
}

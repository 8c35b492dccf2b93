#include "tools/ToolCommon.h"

#include <algorithm>
#include <iostream>

#include "document/MirvantaDoc.h"
#include "song/SongText.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "res/Resources.h"

bool LoadSongForTool(const std::string& what, CMirvantaDoc& doc)
{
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
    auto previous = SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        bWarned = true;
        std::cerr << what << ": " << r.strText.c_str() << "\n";
        return DefaultMessageBoxAnswer(r.nType);
    });
    const BOOL ok = doc.OnOpenDocument(what.c_str());
    SetMessageBoxHandler(previous);
    return ok && !bWarned;
}

bool TakeSwitch(ToolArgs& args, const std::string& name)
{
    const auto end = std::remove(args.begin(), args.end(), name);
    const bool bFound = end != args.end();
    args.erase(end, args.end());
    return bFound;
}

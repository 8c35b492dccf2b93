// Song-file bytes read as Open reads them, then compiled as Play compiles them.
#include <cstddef>
#include <cstdint>

#include "document/MirvantaDoc.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "tests/fuzz/TrackCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A foreign file's warning would be printed for most inputs.
    [[maybe_unused]] static const MessageBoxHandler previous =
        SetMessageBoxHandler([](const MessageBoxRequest& r) { return DefaultMessageBoxAnswer(r.nType); });
    CMirvantaDoc doc;
    CMemFile file(data, static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
    } catch (const CArchiveException&) {
        // A cut-off file: the built-in sample's loader keeps what was read, so compile that too.
    }
    CompileAndCheck(doc);
    return 0;
}

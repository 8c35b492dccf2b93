#include "exchange/ScoreSource.h"

#include <fstream>
#include <iterator>

#include "exchange/MxlContainer.h"
#include "platform/core/CString.h"
#include "res/Texts.h"

namespace {

// The same measures read part by part: a timewise <measure><part> nest turned inside out.
void MakePartwise(pugi::xml_document& doc)
{
    pugi::xml_node timewise = doc.child("score-timewise");
    pugi::xml_document out;
    pugi::xml_node partwise = out.append_child("score-partwise");
    for (pugi::xml_attribute a : timewise.attributes()) partwise.append_copy(a);
    for (pugi::xml_node child : timewise.children())
        if (std::string_view(child.name()) != "measure") partwise.append_copy(child);
    for (pugi::xml_node sp : timewise.child("part-list").children("score-part")) {
        const char* id = sp.attribute("id").value();
        pugi::xml_node part = partwise.append_child("part");
        part.append_attribute("id") = id;
        for (pugi::xml_node m : timewise.children("measure")) {
            pugi::xml_node pm = part.append_child("measure");
            for (pugi::xml_attribute a : m.attributes()) pm.append_copy(a);
            for (pugi::xml_node c : m.find_child_by_attribute("part", "id", id).children()) pm.append_copy(c);
        }
    }
    doc.reset(out);
}

}  // namespace

bool LoadScoreBytes(std::string_view bytes, pugi::xml_document& doc, std::string& error)
{
    std::string unpacked;
    if (LooksLikeZip(bytes)) {
        std::string why;
        if (!ReadMxlScore(bytes, unpacked, why)) {
            CString s;
            s.Format(txtXmlNotContainer.Get(), why.c_str());
            error = s.str();
            return false;
        }
        bytes = unpacked;
    }
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
    if (!r) {
        CString s;
        s.Format(txtXmlMalformed.Get(), static_cast<int>(r.offset), r.description());
        error = s.str();
        return false;
    }
    if (doc.child("score-timewise")) MakePartwise(doc);
    if (!doc.child("score-partwise")) {
        error = txtXmlNotScore.Get();
        return false;
    }
    return true;
}

bool ReadScoreFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = txtXmlCannotRead.Get();
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff nSize = in.tellg();
    if (nSize < 0 || static_cast<std::size_t>(nSize) > kMaxScoreBytes) {
        error = nSize < 0 ? txtXmlCannotRead.Get() : txtXmlTooBig.Get();
        return false;
    }
    in.seekg(0);
    bytes.assign(static_cast<std::size_t>(nSize), '\0');
    if (!in.read(bytes.data(), nSize)) {
        error = txtXmlCannotRead.Get();
        return false;
    }
    return true;
}

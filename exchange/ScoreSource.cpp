#include "exchange/ScoreSource.h"

#include <iterator>

#include "exchange/MxlContainer.h"
#include "platform/core/CString.h"
#include "platform/core/File.h"
#include "res/Texts.h"

namespace {

// Every part gets every measure, so a small timewise file could ask for parts × measures nodes.
constexpr std::size_t kMaxTimewiseCells = 1000000;

// The same measures read part by part: a timewise <measure><part> nest turned inside out. False
// when that would be larger than any real score.
bool MakePartwise(pugi::xml_document& doc)
{
    pugi::xml_node timewise = doc.child("score-timewise");
    const auto parts = timewise.child("part-list").children("score-part");
    const auto measures = timewise.children("measure");
    const auto nParts = static_cast<std::size_t>(std::distance(parts.begin(), parts.end()));
    const auto nMeasures = static_cast<std::size_t>(std::distance(measures.begin(), measures.end()));
    if (nParts > 0 && nMeasures > kMaxTimewiseCells / nParts) return false;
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
    return true;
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
    if (doc.child("score-timewise") && !MakePartwise(doc)) {
        error = txtXmlTooBig.Get();
        return false;
    }
    if (!doc.child("score-partwise")) {
        error = txtXmlNotScore.Get();
        return false;
    }
    return true;
}

bool ReadScoreFile(const std::string& path, std::string& bytes, std::string& error)
{
    CFileException e(CFileException::none, path.c_str());
    if (ReadFileContents(path.c_str(), bytes, &e, kMaxScoreBytes)) return true;
    error = std::string(e.m_cause == CFileException::tooLarge ? txtXmlTooBig.Get() : txtXmlCannotRead.Get()) + " (" + e.Reason() + ")";
    return false;
}

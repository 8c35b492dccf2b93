#include "exchange/ScoreSource.h"

#include <iterator>
#include <unordered_map>
#include <vector>

#include "exchange/MxlContainer.h"
#include "exchange/PartReader.h"
#include "platform/core/CString.h"
#include "platform/core/File.h"
#include "res/Texts.h"

namespace {

// Notes in a whole file, all parts together, beyond which it is not parsed: its tree would cost
// about a kilobyte a note before any part's own limit could refuse it.
constexpr std::size_t kMaxFileNotes = 2 * static_cast<std::size_t>(kMaxImportNotes);

std::size_t CountNoteTags(std::string_view bytes)
{
    std::size_t n = 0;
    for (std::size_t at = bytes.find("<note"); at != std::string_view::npos; at = bytes.find("<note", at + 5)) {
        const char next = at + 5 < bytes.size() ? bytes[at + 5] : '\0';
        n += next == '>' || next == ' ' || next == '/' || next == '\t' || next == '\n' || next == '\r';
    }
    return n;
}

// Every part gets every measure, so a small timewise file could ask for parts × measures nodes.
constexpr std::size_t kMaxTimewiseCells = 1000000;

// The same measures read part by part: a timewise <measure><part> nest turned inside out, each
// measure's parts looked up once. False with the reason when a part id repeats or the result would
// be larger than any real score.
bool MakePartwise(pugi::xml_document& doc, std::string& error)
{
    pugi::xml_node timewise = doc.child("score-timewise");
    std::unordered_map<std::string_view, std::size_t> index;
    std::vector<pugi::xml_node> parts;
    pugi::xml_document out;
    pugi::xml_node partwise = out.append_child("score-partwise");
    for (pugi::xml_attribute a : timewise.attributes()) partwise.append_copy(a);
    for (pugi::xml_node child : timewise.children())
        if (std::string_view(child.name()) != "measure") partwise.append_copy(child);
    for (pugi::xml_node sp : timewise.child("part-list").children("score-part")) {
        const char* id = sp.attribute("id").value();
        if (!index.emplace(id, parts.size()).second) {
            CString s;
            s.Format(txtXmlDuplicatePart.Get(), id);
            error = s.str();
            return false;
        }
        pugi::xml_node part = partwise.append_child("part");
        part.append_attribute("id") = id;
        parts.push_back(part);
    }
    const auto measures = timewise.children("measure");
    const auto nMeasures = static_cast<std::size_t>(std::distance(measures.begin(), measures.end()));
    if (!parts.empty() && nMeasures > kMaxTimewiseCells / parts.size()) {
        error = txtXmlTooBig.Get();
        return false;
    }
    std::vector<pugi::xml_node> cells;
    for (pugi::xml_node m : measures) {
        cells.assign(parts.size(), pugi::xml_node());
        for (pugi::xml_node p : m.children("part")) {
            const auto it = index.find(p.attribute("id").value());
            if (it == index.end()) continue;
            // The same part twice in one measure would copy its music twice.
            if (cells[it->second]) {
                CString s;
                s.Format(txtXmlDuplicatePart.Get(), p.attribute("id").value());
                error = s.str();
                return false;
            }
            cells[it->second] = p;
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            pugi::xml_node pm = parts[i].append_child("measure");
            for (pugi::xml_attribute a : m.attributes()) pm.append_copy(a);
            for (pugi::xml_node c : cells[i].children()) pm.append_copy(c);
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
    if (CountNoteTags(bytes) > kMaxFileNotes) {
        CString s;
        s.Format(txtXmlTooManyNotes.Get(), static_cast<int>(kMaxFileNotes));
        error = s.str();
        return false;
    }
    const pugi::xml_parse_result r = doc.load_buffer(bytes.data(), bytes.size());
    if (!r) {
        CString s;
        s.Format(txtXmlMalformed.Get(), static_cast<int>(r.offset), r.description());
        error = s.str();
        return false;
    }
    if (doc.child("score-timewise") && !MakePartwise(doc, error)) return false;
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

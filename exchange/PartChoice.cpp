/*
 * Lists a partwise score's parts that carry music and picks the ones that may be the guitar.
 * ListParts pairs each score-part of the part-list with the first <part> of the same id. It marks
 * each part by its staff tunings and by guitar words in its names. GuitarCandidates then narrows
 * that list by those marks in a fixed order of preference.
 */
#include "exchange/PartChoice.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace {

bool SaysGuitar(std::string s)
{
    // Lowered byte by byte, so the ASCII words match in any case.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"guitar", "gitarre", "guitare", "chitarra", "guitarra", "ギター"})
        if (s.find(word) != std::string::npos) return true;
    return false;
}

// True when some staff of the part lists six string tunings.
bool HasSixTunedLines(const pugi::xml_node& part)
{
    for (pugi::xml_node m : part.children("measure"))
        for (pugi::xml_node a : m.children("attributes"))
            for (pugi::xml_node sd : a.children("staff-details")) {
                const auto tunings = sd.children("staff-tuning");
                if (std::distance(tunings.begin(), tunings.end()) == 6) return true;
            }
    return false;
}

}  // namespace

std::vector<ScorePart> ListParts(const pugi::xml_node& score)
{
    std::vector<ScorePart> parts;
    // Keys point into the document's own attribute text; emplace keeps the first part when an id
    // repeats.
    std::unordered_map<std::string_view, pugi::xml_node> music;  // the first part of each id
    for (pugi::xml_node part : score.children("part")) music.emplace(part.attribute("id").value(), part);
    for (pugi::xml_node sp : score.child("part-list").children("score-part")) {
        ScorePart p;
        p.strId = sp.attribute("id").value();
        const auto found = music.find(p.strId);
        // A listed part with no music is left out.
        if (found == music.end()) continue;
        const pugi::xml_node part = found->second;
        const std::string name = sp.child_value("part-name");
        const std::string instrument = sp.child("score-instrument").child_value("instrument-name");
        p.strName = !name.empty() ? name : !instrument.empty() ? instrument : p.strId;
        p.bTuned = HasSixTunedLines(part);
        p.bGuitarName = SaysGuitar(name) || SaysGuitar(instrument) || SaysGuitar(sp.child_value("part-abbreviation"));
        parts.push_back(std::move(p));
    }
    return parts;
}

std::vector<ScorePart> GuitarCandidates(const std::vector<ScorePart>& parts)
{
    std::vector<ScorePart> out;
    // Tuned parts win over named ones: given Piano, a part named Guitar and an unnamed tuned part,
    // only the tuned part is returned.
    for (bool ScorePart::*mark : {&ScorePart::bTuned, &ScorePart::bGuitarName}) {
        std::copy_if(parts.begin(), parts.end(), std::back_inserter(out), [&](const ScorePart& p) { return p.*mark; });
        if (!out.empty()) return out;
    }
    if (!parts.empty()) out.push_back(parts.front());
    return out;
}

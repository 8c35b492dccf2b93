// mirvanta-tool tab: the fingered song as plain-text tablature, the finger beside each fret.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "document/MirvantaDoc.h"
#include "fingering/FingeringEngine.h"
#include "tools/ToolCommon.h"

namespace {

// One printed block (four rows of bars) holds this many measures before a new header and string
// names start.
constexpr int kMeasuresPerSystem = 4;
constexpr int kStrings = 6;

// The pitch class is taken as ((p % 12) + 12) % 12 so negative pitches wrap too: -1 gives 11, "B".
std::string StringName(int nPitch)
{
    static const char* const kNames[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    return kNames[((nPitch % 12) + 12) % 12];
}

// "0" for an open string, "3(2)" for fret 3 with the second finger, "3" while unfingered.
std::string Cell(const Note* n)
{
    std::string s = std::to_string(n->nFret);
    if (n->nFret > 0 && n->nFinger > 0) s += "(" + std::to_string(n->nFinger) + ")";
    return s;
}

// One measure as six rows of equal width, one column per onset.
void AppendMeasure(const Measure* m, std::vector<std::string>& rows, std::vector<std::string>& unplaced)
{
    // The distinct start times are collected in order of first appearance, then sorted, giving one
    // column per onset left to right.
    std::vector<int> onsets;
    for (const Note* n = m->pFirstNote; n; n = n->pNext)
        if (std::find(onsets.begin(), onsets.end(), n->nStart) == onsets.end()) onsets.push_back(n->nStart);
    std::sort(onsets.begin(), onsets.end());
    for (std::string& r : rows) r += "-";
    for (int nTime : onsets) {
        std::string cells[kStrings];
        for (const Note* n = m->pFirstNote; n; n = n->pNext) {
            if (n->nStart != nTime) continue;
            // Notes with no string in 0..5 or a negative fret are not drawn but listed after the
            // tablature.
            if (n->nString < 0 || n->nString >= kStrings || n->nFret < 0) {
                unplaced.push_back("measure " + std::to_string(m->nNumber) + " pitch " + std::to_string(n->nPitch));
                continue;
            }
            std::string& c = cells[n->nString];
            // Two notes on one string at one onset share the cell as "3/5".
            c += c.empty() ? Cell(n) : "/" + Cell(n);
        }
        // The column width is at least 1 so a column with no notes still shows a dash. Each row
        // gets its cell padded to width+1: with "3(2)" the width is 4, that row gets "3(2)-" and
        // the empty rows "-----".
        size_t nWidth = 1;
        for (const std::string& c : cells) nWidth = std::max(nWidth, c.size());
        for (int s = 0; s < kStrings; ++s) rows[s] += cells[s] + std::string(nWidth - cells[s].size() + 1, '-');
    }
    for (std::string& r : rows) r += "|";
}

}  // namespace

int CmdTab(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    FingeringEngine::RunOptions options;
    // --rules-only turns off the engine's repair pass.
    options.bRepair = !TakeSwitch(args, "--rules-only");
    if (args.size() != 1) {
        std::cerr << "usage: mirvanta-tool tab FILE|--sample [--rules-only]\n";
        return 2;
    }
    CMirvantaDoc doc;
    if (!LoadSongForTool(args[0], doc)) return 1;
    // The tablature is printed whatever the engine returned; that result is shown in the last
    // line.
    const int nResult = FingeringEngine::Run(&doc, options);
    std::vector<std::string> unplaced;
    const Measure* m = doc.m_pFirstMeasure;
    while (m) {
        std::vector<std::string> rows(kStrings);
        std::string header;
        for (int s = 0; s < kStrings; ++s) {
            const std::string name = StringName(doc.m_nTuning[s]);
            // String names are padded to three columns then "|": "C#" gives "C# |", matching the
            // four-space start of the header.
            rows[s] = name + std::string(3 - name.size(), ' ') + "|";
        }
        header = "    ";
        // The inner loop advances m itself, so the outer loop resumes at the first measure not yet
        // printed and ends when none are left.
        for (int i = 0; i < kMeasuresPerSystem && m; ++i, m = m->pNext) {
            const size_t nBefore = rows[0].size();
            AppendMeasure(m, rows, unplaced);
            const std::string label = std::to_string(m->nNumber);
            // Each measure number is padded to the width its measure added to the rows. The
            // std::min keeps the padding at zero when the label is longer: with 3 columns added,
            // label "100" gets no spaces.
            header += label + std::string(rows[0].size() - nBefore - std::min(label.size(), rows[0].size() - nBefore), ' ');
        }
        std::printf("%s\n", header.c_str());
        for (const std::string& r : rows) std::printf("%s\n", r.c_str());
        std::printf("\n");
    }
    for (const std::string& u : unplaced) std::printf("unplaced: %s\n", u.c_str());
    std::printf("fret(finger), 0 = open string; result %d\n", nResult);
    return 0;
}

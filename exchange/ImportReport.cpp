/*
 * Turns an ImportReport into the text the user sees. It gives a summary line first, then the
 * octave correction, then one line for each issue with its count and first measure. The largest
 * timing move, the kept explanations and a warning past the engine's measure limit follow. Explain
 * keeps only a few distinct messages.
 */
#include "exchange/ImportReport.h"

#include <algorithm>

#include "platform/core/CString.h"
#include "res/Texts.h"

namespace {

// Labels in ImportIssue order, indexed by the enum's value; the static_assert below fails to
// compile if an issue is added without a label.
const ScrambledText* const kIssueLabels[] = {
    &txtReportRounded,     &txtReportGrace,        &txtReportCue,          &txtReportUnpitched,
    &txtReportTempoChange, &txtReportOutOfRange,   &txtReportSpelling,     &txtReportShortMeasure,
    &txtReportTimeFitted,  &txtReportSlurDropped,  &txtReportSlideDropped, &txtReportTabUnmatched,
    &txtReportMarkDropped, &txtReportHarmonicDropped, &txtReportTimeDropped, &txtReportDoubled,
    &txtReportOverlapMerged, &txtReportCrowded, &txtReportDrums,
};
static_assert(std::size(kIssueLabels) == static_cast<std::size_t>(ImportIssue::kCount));

// The engine fingers this many measures and leaves the rest.
constexpr int kEngineMeasureLimit = 200;
constexpr std::size_t kMaxExplanations = 5;

}  // namespace

std::string ImportReport::Text() const
{
    CString line;
    line.Format(txtReportImported.Get(), strPart.c_str(), nMeasures, nNotes);
    std::string text = line.str();
    // The sign of the correction picks the downward or upward line.
    if (nOctaveCorrection)
        text += std::string("\n") + (nOctaveCorrection < 0 ? txtReportOctaveDown : txtReportOctaveUp).Get();
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        // Issues never counted produce no line.
        if (!tallies[i].nCount) continue;
        line.Format(txtReportLine.Get(), kIssueLabels[i]->Get(), tallies[i].nCount, tallies[i].nFirstMeasure);
        text += "\n" + line.str();
    }
    if (nLargestMoveMs > 0) {
        line.Format(txtReportLargestMove.Get(), nLargestMoveMs);
        text += "\n" + line.str();
    }
    for (const std::string& e : explanations) text += "\n" + e;
    if (nMeasures > kEngineMeasureLimit) text += std::string("\n") + txtReportOver200.Get();
    return text;
}

void ImportReport::Explain(const std::string& text)
{
    // Repeated messages and any past the fifth distinct one are dropped, keeping the report short.
    if (explanations.size() < kMaxExplanations && std::find(explanations.begin(), explanations.end(), text) == explanations.end())
        explanations.push_back(text);
}

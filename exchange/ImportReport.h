#pragma once
// What an import did to a score: the notes it brought in and each kind of thing it dropped or changed.
#include <array>
#include <string>
#include <vector>

enum class ImportIssue {
    kRounded,         // a duration 288 ticks a whole note cannot hold
    kGrace,
    kCue,
    kUnpitched,
    kTempoChange,     // tempo changes after the first
    kOutOfRange,      // moved by octaves onto the staff
    kSpelling,        // no row and accidental give the exact pitch
    kShortMeasure,    // pickups kept short
    kTimeFitted,      // time signature changed to hold the measure's content
    kSlurDropped,
    kSlideDropped,
    kTabUnmatched,    // TAB notes with no note of the standard staff to mark
    kMarkDropped,     // string or finger marks that cannot belong to the note
    kHarmonicDropped,
    kTimeDropped,     // unreadable time signatures
    kDoubled,         // notes of one pitch and onset in two voices, merged into one
    kOverlapMerged,   // overlapping notes of one pitch, merged into one
    kCrowded,         // notes dropped where more than six would sound at once
    kDrums,           // notes of the percussion channel
    kCount
};

struct ImportReport {
    struct Tally {
        int nCount = 0;
        int nFirstMeasure = 0;  // 1-based
    };

    void Count(ImportIssue issue, int nMeasure)
    {
        Tally& t = tallies[static_cast<int>(issue)];
        if (t.nCount++ == 0) t.nFirstMeasure = nMeasure;
    }
    int CountOf(ImportIssue issue) const { return tallies[static_cast<int>(issue)].nCount; }
    // Keeps a message saying what was wrong where (the first few that differ).
    void Explain(const std::string& text);
    // The report as the user reads it, one line a fact.
    std::string Text() const;

    std::string strPart;        // the part read, by name or id
    int nMeasures = 0;
    int nNotes = 0;
    int nOctaveCorrection = 0;  // semitones added to the whole part so the fret marks agree
    int nLargestMoveMs = 0;     // the most a rounded onset or end moved, in milliseconds
    std::array<Tally, static_cast<int>(ImportIssue::kCount)> tallies{};
    std::vector<std::string> explanations;
};

#pragma once
// The first pass of an import: one part's measures, notes and settings as the file states them,
// times already in ticks, before anything is fitted to the song model.
#include <string>
#include <vector>

#include <pugixml.hpp>

struct ImportReport;

// Bounds that keep a hostile file from costing unbounded time or memory.
constexpr int kMaxImportMeasures = 5000;
constexpr int kMaxImportNotes = 200000;
constexpr long long kMaxDivisions = 1000000;
constexpr int kMaxMeasureTicks = 32767;  // note starts are 16-bit in the song file

struct ReadMarks {
    int nString = -1;  // 1..6
    int nFret = -1;
    int nFinger = -1;  // 0..4
    int nPosition = -1;  // the hand's fret, written as a Roman numeral
};

// A slur, slide or glissando end on a note: kind 0 slur, 1 slide or glissando.
struct ReadLinkEnd {
    int nKind = 0;
    bool bStart = false;
    std::string strNumber;
};

struct ReadNote {
    int nMeasure = 0;          // 0-based
    int nStart = 0;            // ticks from the measure's start
    int nDuration = 0;         // ticks
    int nWritten = 0;          // MIDI number of the written <pitch>
    int nSounding = 0;         // after transposition and octave clefs
    int nNaturalSounding = -1; // sounding pitch of the written step without its alteration, -1 unknown
    int nStaff = 1;
    std::string strVoice;
    bool bChordFollower = false;
    bool bTab = false;         // on a TAB staff
    bool bTieStart = false, bTieStop = false;
    ReadMarks fixed;           // plain marks: the player's fingering
    ReadMarks suggested;       // editorial marks (a <level> in their <notations>)
    bool bHarmonic = false, bStaccato = false;
    bool bRounded = false;
    std::vector<ReadLinkEnd> links;
};

struct ReadMeasure {
    int nBeats = 4, nBeatUnit = 4;  // the time signature in force
    int nFifths = 0;
    int nLength = 0;                // ticks the notes and rests reach
    int nTravel = 0;                // ticks the cursor reaches, forward included
    bool bImplicit = false;
};

struct ReadPart {
    std::vector<ReadMeasure> measures;
    std::vector<ReadNote> notes;
    int nTuning[6] = {-1, -1, -1, -1, -1, -1};  // first string first
    int nCapo = 0;
    int nTempo = -1;
    bool bHasStandardStaff = false;  // some note stands on a staff that is not TAB
    bool bHasTabStaff = false;
};

// Reads the part. bGuitar: a plain treble clef means the guitar's written octave. False with the
// reason (naming the measure) in error.
bool ReadPartMusic(const pugi::xml_node& part, bool bGuitar, ReadPart& out, ImportReport& report, std::string& error);

#pragma once
// Which part of a score holds the guitar.
#include <string>
#include <vector>

#include <pugixml.hpp>

struct ScorePart {
    std::string strId;
    std::string strName;  // part name, else instrument name, else the id
    bool bTuned = false;  // a staff with six tuned lines
    bool bGuitarName = false;
};

// Every part of the partwise score, in the part list's order (only parts with music).
std::vector<ScorePart> ListParts(const pugi::xml_node& score);
// The parts the guitar may be: the tuned ones, else the ones named guitar, else the first.
std::vector<ScorePart> GuitarCandidates(const std::vector<ScorePart>& parts);

// General MIDI's guitar programs (0-based), the first the nylon-string guitar.
constexpr int kNylonGuitarProgram = 24;
constexpr bool IsGuitarProgram(int nProgram) { return nProgram >= kNylonGuitarProgram && nProgram < kNylonGuitarProgram + 8; }

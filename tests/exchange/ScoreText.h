#pragma once
// Small MusicXML scores for the import tests, written around the measures a case needs.
#include <string>

// One part P1 named partName; measures is the text of its <measure> elements. Without attributes
// in the first measure, divisions 1 (a quarter), 4/4, no key and a treble clef an octave down apply.
inline std::string OnePartScore(const std::string& measures, const std::string& partName = "Guitar")
{
    return "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list><score-part id=\"P1\"><part-name>" +
           partName + "</part-name></score-part></part-list><part id=\"P1\">" + measures + "</part></score-partwise>";
}

inline const std::string kGuitarAttributes =
    "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type>"
    "</time><clef><sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change></clef></attributes>";

// A pitched note: step and octave as written, duration in divisions, and extra elements inside.
inline std::string NoteXml(const std::string& step, int nOctave, int nDuration, const std::string& extra = "",
                           const std::string& before = "")
{
    return "<note>" + before + "<pitch><step>" + step + "</step><octave>" + std::to_string(nOctave) +
           "</octave></pitch><duration>" + std::to_string(nDuration) + "</duration>" + extra + "</note>";
}

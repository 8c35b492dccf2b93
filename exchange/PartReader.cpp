/*
 * Reads one MusicXML part into a ReadPart in a single pass over its measures. A Reader carries
 * state from measure to measure: the divisions unit, each staff's clef, the transposition and the
 * last tempo. It keeps a cursor in divisions that notes, backups and forwards move, and converts
 * to ticks only when storing. Faults that make the part unreadable set error through Fail and stop
 * the read; lesser ones are counted in the report and the note or mark is left out.
 */
#include "exchange/PartReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

#include "exchange/HandPosition.h"
#include "exchange/ImportReport.h"
#include "platform/core/CString.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {

constexpr int kTicksPerQuarter = TICKS_PER_WHOLE / 4;
constexpr int kPitchClassOfStep[7] = {0, 2, 4, 5, 7, 9, 11};

int StepIndex(std::string_view step)
{
    constexpr std::string_view kSteps = "CDEFGAB";
    // Only a single uppercase letter is a step; "c" or "Cb" give -1.
    const auto i = step.size() == 1 ? kSteps.find(step[0]) : std::string_view::npos;
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

// The element's text as a finite number; false when it is empty or no number.
bool NumberOf(const pugi::xml_node& n, double& value)
{
    const char* text = n.text().get();
    char* end = nullptr;
    // strtod skips leading spaces itself and trailing ones are skipped below, so " 3 " reads 3,
    // but "3x", an empty text, inf and nan are refused.
    value = std::strtod(text, &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return end != text && end && !*end && std::isfinite(value);
}

// A whole count (a duration, divisions) within 0..nMax, rounded; false when unreadable or out of range.
bool CountOf(const pugi::xml_node& n, long long nMax, long long& count)
{
    double v = 0;
    if (!NumberOf(n, v) || v < 0 || v > static_cast<double>(nMax)) return false;
    count = std::llround(v);
    return true;
}

constexpr int kNoNumber = -1000000;
constexpr int kMaxFretMark = 24;
constexpr double kMaxAlter = 2;  // a double sharp or flat; microtones round

// MIDI number of a step/alter/octave group (a <pitch> or a <staff-tuning>), -1000 when unreadable.
int PitchOf(const pugi::xml_node& n, const char* step, const char* alter, const char* octave, int* pNatural = nullptr)
{
    const int s = StepIndex(n.child_value(step));
    double nOctave = 0, nAlter = 0;
    // The octave must be a whole number from -1 to 9; the alteration is optional, but when present
    // it must read as a number.
    if (s < 0 || !NumberOf(n.child(octave), nOctave) || nOctave < -1 || nOctave > 9 || nOctave != std::floor(nOctave))
        return -1000;
    if (n.child(alter) && (!NumberOf(n.child(alter), nAlter) || std::fabs(nAlter) > kMaxAlter)) return -1000;
    // For C4 this gives (4 + 1) * 12 + 0 = 60; an E4 with alter -1 has the natural 64 and returns
    // 63.
    const int natural = (static_cast<int>(nOctave) + 1) * 12 + kPitchClassOfStep[s];
    if (pNatural) *pNatural = natural;
    // A quarter-tone alter such as 0.5 rounds to a whole semitone, here 1.
    return natural + static_cast<int>(std::lround(nAlter));
}

struct StaffState {
    bool bTab = false;
    bool bOctaveClef = false;  // a clef with an octave change: pitches are already where they sound
};

class Reader {
public:
    Reader(bool bGuitar, ReadPart& out, ImportReport& report, std::string& error)
        : m_bGuitar(bGuitar), m_out(out), m_report(report), m_error(error)
    {
    }

    bool Part(const pugi::xml_node& part)
    {
        int nMeasures = 0;
        // Measures are counted before any is read, so an oversized part is refused before anything
        // is built.
        for (auto it = part.children("measure").begin(); it != part.children("measure").end(); ++it)
            if (++nMeasures > kMaxImportMeasures) return Fail(txtXmlTooManyMeasures, kMaxImportMeasures);
        for (pugi::xml_node m : part.children("measure"))
            if (!Measure(m)) return false;
        return true;
    }

private:
    bool Measure(const pugi::xml_node& m)
    {
        // Copying the last measure carries the time signature and key forward until an
        // <attributes> changes them; only the lengths start again at zero.
        ReadMeasure rm = m_out.measures.empty() ? ReadMeasure{} : m_out.measures.back();
        rm.nLength = rm.nTravel = 0;
        rm.bImplicit = std::string_view(m.attribute("implicit").value()) == "yes";
        m_out.measures.push_back(rm);
        m_nMeasure = static_cast<int>(m_out.measures.size()) - 1;
        // The cursor and the last note start restart at each measure, while m_divisions and the
        // staff states carry over.
        m_pos = 0;
        m_lastStart = 0;
        for (pugi::xml_node c : m.children()) {
            const std::string_view name = c.name();
            bool ok = true;
            if (name == "attributes") ok = Attributes(c);
            else if (name == "note") ok = NoteElement(c);
            else if (name == "backup" || name == "forward") ok = Move(c, name == "backup");
            else if (name == "direction") ok = Direction(c);
            else if (name == "sound") Sound(c);
            // A measure-level <sound> cannot fail; any child not named above is ignored.
            if (!ok) return false;
        }
        return true;
    }

    bool Attributes(const pugi::xml_node& a)
    {
        ReadMeasure& rm = m_out.measures.back();
        if (pugi::xml_node d = a.child("divisions")) {
            long long n = 0;
            if (!CountOf(d, kMaxDivisions, n) || n < 1) return Fail(txtXmlBadDivisions, static_cast<int>(kMaxDivisions));
            // Positions so far were counted in the old unit.
            m_pos = (m_pos * n + m_divisions / 2) / m_divisions;
            // Both are rescaled with rounding: going from 2 to 6 divisions, a cursor at 3 becomes
            // (3 * 6 + 1) / 2 = 9.
            m_lastStart = (m_lastStart * n + m_divisions / 2) / m_divisions;
            m_divisions = n;
        }
        if (pugi::xml_node k = a.child("key"); k.child("fifths")) rm.nFifths = std::clamp(k.child("fifths").text().as_int(), -7, 7);
        if (pugi::xml_node t = a.child("time")) Time(t, rm);
        for (pugi::xml_node c : a.children("clef")) {
            StaffState& s = m_staves[c.attribute("number").as_int(1)];
            s.bTab = std::string_view(c.child_value("sign")) == "TAB";
            m_out.bHasTabStaff |= s.bTab;
            s.bOctaveClef = c.child("clef-octave-change").text().as_int(0) != 0;
        }
        for (pugi::xml_node t : a.children("transpose")) {
            // The last <transpose> read wins, and once any has been seen it replaces the guitar's
            // default octave in NoteElement.
            m_nTranspose = t.child("chromatic").text().as_int(0) + 12 * t.child("octave-change").text().as_int(0);
            m_bTranspose = true;
        }
        for (pugi::xml_node sd : a.children("staff-details"))
            if (!StaffDetails(sd)) return false;
        return true;
    }

    void Time(const pugi::xml_node& t, ReadMeasure& rm)
    {
        // Compound numerators such as 3+2 add up.
        int nBeats = 0;
        // "3+2" reads 3, steps past the plus, then reads 2, for 5 beats; "3/4" or an empty text
        // leave nBeats at 0, so the time is dropped and the copied one stays.
        for (const char* p = t.child_value("beats"); *p;) {
            char* end = nullptr;
            const long v = std::strtol(p, &end, 10);
            if (end == p || v < 1 || v > 127) { nBeats = 0; break; }
            nBeats += static_cast<int>(v);
            p = *end == '+' ? end + 1 : end;
            if (*end && *end != '+') { nBeats = 0; break; }
        }
        const int nUnit = t.child("beat-type").text().as_int(0);
        // A power of two from 1 to 32: n & (n - 1) clears the lowest set bit, which leaves 0 only
        // for a power of two.
        const bool bUnitFits = nUnit >= 1 && nUnit <= 32 && (nUnit & (nUnit - 1)) == 0;
        if (nBeats < 1 || nBeats > 127 || !bUnitFits) {
            m_report.Count(ImportIssue::kTimeDropped, m_nMeasure + 1);
            return;
        }
        rm.nBeats = nBeats;
        rm.nBeatUnit = nUnit;
    }

    bool StaffDetails(const pugi::xml_node& sd)
    {
        const auto lines = sd.children("staff-tuning");
        // Tunings are taken only from exactly six lines; otherwise any earlier tuning stands.
        if (std::distance(lines.begin(), lines.end()) == 6) {
            for (pugi::xml_node st : lines) {
                const int nLine = st.attribute("line").as_int(0);
                const int p = PitchOf(st, "tuning-step", "tuning-alter", "tuning-octave");
                // Every line's pitch is checked, even one whose line number is then ignored.
                if (p < 0 || p > 127) return Fail(txtXmlBadTuning);
                // Line 1 is the lowest string, the sixth.
                if (nLine >= 1 && nLine <= 6) m_out.nTuning[6 - nLine] = p;
            }
        }
        if (pugi::xml_node c = sd.child("capo")) m_out.nCapo = std::clamp(c.text().as_int(0), 0, 19);
        return true;
    }

    bool Direction(const pugi::xml_node& d)
    {
        for (pugi::xml_node s : d.children("sound")) Sound(s);
        for (pugi::xml_node dt : d.children("direction-type"))
            for (pugi::xml_node acc : dt.child("scordatura").children("accord")) {
                const int nString = acc.attribute("string").as_int(0);
                const int p = PitchOf(acc, "tuning-step", "tuning-alter", "tuning-octave");
                // The pitch is checked before the string number, so a bad pitch fails even on a
                // string outside 1..6.
                if (p < 0 || p > 127) return Fail(txtXmlBadTuning);
                if (nString < 1 || nString > 6) continue;
                // Strings with no tuning yet take kStandardTuning first, so the nearest-octave
                // search below has a reference.
                int* tuning = m_out.nTuning;
                for (int k = 0; k < 6; ++k)
                    if (tuning[k] < 0) tuning[k] = kStandardTuning[k];
                // Written pitch or sounding, the retuned string lies within a few semitones of its own.
                int nNearest = p % 12;
                // Only the pitch class is kept, moved to the octave closest to the string's
                // tuning: a D for a string tuned 40 tries 2, 14, 26, 38, 50 and keeps 38. On a tie
                // the lower octave wins.
                for (int q = nNearest; q <= 127; q += 12)
                    if (std::abs(q - tuning[nString - 1]) < std::abs(nNearest - tuning[nString - 1])) nNearest = q;
                tuning[nString - 1] = nNearest;
            }
        return true;
    }

    void Sound(const pugi::xml_node& s)
    {
        if (!s.attribute("tempo")) return;
        const int nTempo = static_cast<int>(std::lround(std::clamp(s.attribute("tempo").as_double(0), 1.0, 999.0)));
        // The first tempo becomes the part's; later ones are not applied, only counted when they
        // differ from the last one seen.
        if (m_out.nTempo < 0) m_out.nTempo = nTempo;
        else if (nTempo != m_nLastTempo) m_report.Count(ImportIssue::kTempoChange, m_nMeasure + 1);
        m_nLastTempo = nTempo;
    }

    bool Move(const pugi::xml_node& c, bool bBack)
    {
        long long d = 0;
        if (!CountOf(c.child("duration"), kMaxDivisions * 4096, d)) return Fail(txtXmlBadMove);
        m_pos = bBack ? std::max(0LL, m_pos - d) : m_pos + d;
        return Reach(m_pos, false);
    }

    // Ticks of a position in divisions, rounded to the nearest.
    long long Ticks(long long pos) const { return (pos * kTicksPerQuarter + m_divisions / 2) / m_divisions; }
    // True when the position converts to ticks with no rounding; NoteElement uses it to flag
    // rounded notes.
    bool Exact(long long pos) const { return pos * kTicksPerQuarter % m_divisions == 0; }

    // bContent: a note or rest ends there, which may make the measure longer than its time
    // signature; the cursor's travel alone does not.
    bool Reach(long long pos, bool bContent)
    {
        // Checked before any length is stored, so a measure never records more than
        // kMaxMeasureTicks.
        if (pos > kMaxDivisions * 4096 || Ticks(pos) > kMaxMeasureTicks) return Fail(txtXmlMeasureTooLong);
        ReadMeasure& rm = m_out.measures.back();
        // Travel counts backups and forwards too, so a <forward> past the last note still shows
        // how far the measure went.
        rm.nTravel = std::max(rm.nTravel, static_cast<int>(Ticks(pos)));
        if (bContent) rm.nLength = std::max(rm.nLength, static_cast<int>(Ticks(pos)));
        return true;
    }

    bool NoteElement(const pugi::xml_node& n)
    {
        const int nMeasure = m_nMeasure + 1;
        if (n.child("grace")) {
            m_report.Count(ImportIssue::kGrace, nMeasure);
            return true;
        }
        long long d = 0;
        // A note with no <duration> counts as zero long.
        if (n.child("duration") && !CountOf(n.child("duration"), kMaxDivisions * 4096, d)) return Fail(txtXmlBadDuration);
        // A chord note starts with the note before it and leaves the cursor alone; a <chord> read
        // while no pitched note is stored yet is taken as an ordinary note.
        const bool bChord = n.child("chord") && !m_out.notes.empty();
        const long long start = bChord ? m_lastStart : m_pos;
        if (!bChord) {
            m_lastStart = m_pos;
            m_pos += d;
        }
        // Reached before the cue, rest and unpitched checks, so those still make the measure long
        // enough to hold them.
        if (!Reach(start + d, true)) return false;
        if (n.child("cue")) {
            m_report.Count(ImportIssue::kCue, nMeasure);
            return true;
        }
        if (n.child("rest")) return true;
        if (!n.child("pitch")) {
            m_report.Count(ImportIssue::kUnpitched, nMeasure);
            return true;
        }
        if (m_out.notes.size() >= kMaxImportNotes) return Fail(txtXmlTooManyNotes, kMaxImportNotes);
        ReadNote r;
        r.nMeasure = m_nMeasure;
        r.nStart = static_cast<int>(Ticks(start));
        const int nEnd = static_cast<int>(Ticks(start + d));
        r.nDuration = std::max(1, nEnd - r.nStart);
        r.bRounded = !Exact(start) || !Exact(start + d) || nEnd == r.nStart;
        int natural = 0;
        r.nWritten = PitchOf(n.child("pitch"), "step", "alter", "octave", &natural);
        r.nStaff = n.child("staff").text().as_int(1);
        const StaffState staff = m_staves[r.nStaff];
        r.bTab = staff.bTab;
        // An explicit <transpose> decides. Otherwise a guitar part's notes on a staff that is
        // neither TAB nor an octave clef sound an octave lower, so a written E4 (64) sounds as 52.
        const int nOffset = m_bTranspose ? m_nTranspose : (m_bGuitar && !staff.bTab && !staff.bOctaveClef) ? -12 : 0;
        r.nSounding = r.nWritten + nOffset;
        if (r.nWritten < 0 || r.nSounding < 0 || r.nSounding > 127) return Fail(txtXmlBadPitch);
        // The natural is shifted only by whole octaves, since any other shift would change the
        // step it names.
        if (nOffset % 12 == 0) r.nNaturalSounding = natural + nOffset;
        r.strVoice = n.child_value("voice");
        r.bChordFollower = bChord;
        // A note inside a tied chain carries both a stop and a start.
        for (pugi::xml_node t : n.children("tie")) {
            const std::string_view type = t.attribute("type").value();
            r.bTieStart |= type == "start";
            r.bTieStop |= type == "stop";
        }
        for (pugi::xml_node no : n.children("notations"))
            if (!Notations(no, r)) return false;
        if (!r.bTab) m_out.bHasStandardStaff = true;
        m_out.notes.push_back(std::move(r));
        return true;
    }

    bool Notations(const pugi::xml_node& no, ReadNote& r)
    {
        // A <level> child makes every mark of this <notations> editorial.
        ReadMarks& marks = no.child("level") ? r.suggested : r.fixed;
        for (pugi::xml_node c : no.children()) {
            const std::string_view name = c.name();
            if (name == "technical") {
                for (pugi::xml_node t : c.children()) {
                    const std::string_view tn = t.name();
                    if (tn == "string") {
                        const int s = WholeOf(t);
                        if (s >= 1 && s <= 6) marks.nString = s;
                        else DropMark(txtXmlBadString, s);
                    } else if (tn == "fret") {
                        const int f = WholeOf(t);
                        if (f >= 0 && f <= kMaxFretMark) marks.nFret = f;
                        else DropMark(txtXmlBadFret, f);
                    } else if (tn == "fingering") {
                        const bool bOther = t.attribute("substitution").as_bool() || t.attribute("alternate").as_bool();
                        const int f = WholeOf(t);
                        // Substitute and alternate fingerings are skipped, and only the first
                        // plain fingering counts.
                        if (bOther || marks.nFinger >= 0) continue;
                        if (f >= 0 && f <= 4) marks.nFinger = f;
                        else DropMark(txtXmlBadFinger, f);
                    } else if (tn == "other-technical") {
                        const int nPosition = PositionFromNumeral(t.text().as_string());
                        if (nPosition > 0) marks.nPosition = nPosition;
                    } else if (tn == "harmonic") {
                        r.bHarmonic = !t.child("artificial");
                    }
                }
            } else if (name == "articulations") {
                r.bStaccato |= static_cast<bool>(c.child("staccato"));
            } else if (name == "slur" || name == "slide" || name == "glissando") {
                const std::string_view type = c.attribute("type").value();
                // Links pairs only starts with stops, so continue marks are not kept.
                if (type != "start" && type != "stop") continue;
                // Slurs are kind 0, slides and glissandos kind 1; an unnumbered end takes number
                // 1, the MusicXML default.
                r.links.push_back({name == "slur" ? 0 : 1, type == "start", c.attribute("number").as_string("1")});
            }
        }
        return true;
    }

    // A whole number mark, or kNoNumber.
    static int WholeOf(const pugi::xml_node& t)
    {
        double v = 0;
        // "3" gives 3; "3.5", a word or a value beyond ±1000 gives kNoNumber.
        if (!NumberOf(t, v) || v != std::floor(v) || std::fabs(v) > 1000) return kNoNumber;
        return static_cast<int>(v);
    }

    // What is wrong, where.
    std::string AtMeasure(const ScrambledText& what, int nValue) const
    {
        CString detail, s;
        detail.Format(what.Get(), nValue);
        s.Format(txtXmlAtMeasure.Get(), m_nMeasure + 1, detail.c_str());
        return s.str();
    }

    // A mark that cannot belong to its note: the note stays, the mark goes into the report.
    void DropMark(const ScrambledText& what, int nValue)
    {
        m_report.Count(ImportIssue::kMarkDropped, m_nMeasure + 1);
        // The sentinel is not printed: the message becomes txtXmlUnreadableMark instead.
        m_report.Explain(AtMeasure(nValue == kNoNumber ? txtXmlUnreadableMark : what, nValue));
    }

    bool Fail(const ScrambledText& what, int nValue = 0)
    {
        // Returns false so a caller can end with return Fail(...); the message names the 1-based
        // measure.
        m_error = AtMeasure(what, nValue);
        return false;
    }

    bool m_bGuitar;
    ReadPart& m_out;
    ImportReport& m_report;
    std::string& m_error;
    std::map<int, StaffState> m_staves;
    long long m_divisions = 1;
    bool m_bTranspose = false;
    int m_nTranspose = 0;
    int m_nMeasure = 0;
    long long m_pos = 0, m_lastStart = 0;
    int m_nLastTempo = -1;
};

}  // namespace

bool ReadPartMusic(const pugi::xml_node& part, bool bGuitar, ReadPart& out, ImportReport& report, std::string& error)
{
    // A fresh Reader per call, so clefs, transposition and divisions do not carry between parts;
    // measures and notes are appended to out.
    return Reader(bGuitar, out, report, error).Part(part);
}

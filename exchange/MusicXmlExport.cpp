/*
 * Builds a partwise MusicXML score from the song, with one guitar part written twice per measure:
 * once on a standard staff (a treble clef shifted an octave down) and once on a six-line TAB staff
 * tuned from the song's tuning. The Writer constructor first numbers every slur and slide link
 * across the whole song using GroupLinks. Score then walks the measure layouts from LayOutSong.
 * For each measure it writes the attributes that changed, the tempo in the first measure only, and
 * then both staves, rewinding with backup before each voice. Each chord's length is split into
 * written note values, so one chord piece can become several tied note elements.
 * ExportMusicXmlFile takes the title from the file name and saves the result either as plain text
 * or as an .mxl container.
 */
#include "exchange/MusicXmlExport.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "exchange/ExportLayout.h"
#include "exchange/HandPosition.h"
#include "exchange/MxlContainer.h"
#include "exchange/StaffSpelling.h"
#include "platform/core/CString.h"
#include "platform/core/FileSave.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {

// With a quarter note worth TICKS_PER_WHOLE / 4 divisions, tick counts from the song are written
// unchanged as MusicXML durations.
constexpr int kDivisionsPerQuarter = TICKS_PER_WHOLE / 4;
constexpr const char* kPartId = "P1";
constexpr const char* kStepNames = "CDEFGAB";
// Marks the computed fingering as an editor's suggestion, apart from the player's own.
constexpr const char* kSuggestedLevel = "suggested fingering";
// Slur and slide numbers cycle through 1 to 16, which is the range MusicXML's number levels allow,
// so a 17th link reuses number 1.
constexpr int kLinkNumbers = 16;

// nStep indexes kStepNames (0 is C, 6 is B), nAlter is the semitone offset from that step, and
// nOctave follows the natural's MIDI number divided by 12, minus 1, so 60 gives octave 4.
struct Spelled {
    int nStep, nAlter, nOctave;
};

// The written step of a note: its own row when the row still gives its pitch, else a spelling
// on the key's side.
Spelled Spell(const Note& n, int nPitch, int nKeyType, bool bUseRow)
{
    // The staff row is trusted only when it is on the staff and the note's stored pitch lies
    // within a semitone of the row's natural pitch. For example, a row pitch of 64 with a sounding
    // pitch of 65 gives E with alter +1, octave 4.
    const int row = n.nStaffY / kStaffRowUnits;
    if (bUseRow && n.nStaffY >= 0 && row < kStaffRowCount && std::abs(n.nPitch - kRowPitch[row]) <= 1) {
        const int natural = kRowPitch[row];
        return {kStepOfPitchClass[natural % 12], nPitch - natural, natural / 12 - 1};
    }
    // Wraps the pitch class into 0 to 11 even for a negative pitch.
    const int pc = ((nPitch % 12) + 12) % 12;
    constexpr bool kBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    // White keys are spelled as themselves. Black keys are spelled from the note above (a flat)
    // when the key type is negative, and otherwise from the note below (a sharp). For example,
    // pitch 61 gives C sharp 4 with key type 0, and D flat 4 (natural 62, alter -1) with key type
    // -1.
    const int natural = !kBlack[pc] ? nPitch : nKeyType < 0 ? nPitch + 1 : nPitch - 1;
    return {kStepOfPitchClass[((natural % 12) + 12) % 12], nPitch - natural, natural / 12 - 1};
}

// Song-wide links for one kind of group: from each note to a note of its group that begins where
// it ends, so each written slur or slide joins touching notes (a note touching none of its group
// links to the next in time, as the group stands).
std::multimap<const Note*, const Note*> GroupLinks(const CSong& song, std::int8_t Note::*pField)
{
    // Start and end are in ticks from the start of the song, not from the start of the measure.
    struct Timed {
        long long nStart, nEnd;
        const Note* pNote;
    };
    // Groups are keyed by GroupKey of the measure and the field's value, so the key decides which
    // notes count as one group.
    std::map<int, std::vector<Timed>> groups;
    long long nAt = 0;
    // nAt adds up the measure lengths, so notes in different measures can be compared on one time
    // line.
    for (const Measure* m = song.m_pFirstMeasure; m; nAt += MeasureLength(m), m = m->pNext)
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            if (n->*pField) groups[GroupKey(m, n->*pField)].push_back({nAt + n->nStart, nAt + n->nStart + n->nDuration, n});
    std::multimap<const Note*, const Note*> links;
    for (auto& [key, notes] : groups) {
        // The stable sort keeps list order for notes that start together, which fixes which note
        // the i + 1 fallback picks.
        std::stable_sort(notes.begin(), notes.end(), [](const Timed& a, const Timed& b) { return a.nStart < b.nStart; });
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const Timed& x = notes[i];
            // Only the first note that starts exactly where x ends is linked, so this branch gives
            // each note at most one outgoing link.
            const auto next = std::find_if(notes.begin(), notes.end(), [&](const Timed& b) { return b.nStart == x.nEnd; });
            // bPrev marks a note that some other note ends on. Such a note gets no fallback link,
            // even when nothing follows it.
            const bool bPrev = std::any_of(notes.begin(), notes.end(), [&](const Timed& a) { return a.nEnd == x.nStart; });
            // Example: for a group [0,10) and [20,30), nothing touches, so the first note links to
            // the second through the fallback. For [0,10), [10,20), [30,40), only the first link
            // is made, because the second note has a predecessor and the third note is last.
            if (next != notes.end()) links.emplace(x.pNote, next->pNote);
            else if (!bPrev && i + 1 < notes.size()) links.emplace(x.pNote, notes[i + 1].pNote);
        }
    }
    return links;
}

class Writer {
public:
    // The tempo is clamped to at least 1.
    Writer(const CSong& song, int nTempo) : m_song(song), m_nTempo(std::max(1, nTempo))
    {
        // k is 0 for slurs and 1 for slides, and this index is also used by m_linkStarts,
        // m_linkStops and PlayerMarks. Each link records the same number at its start note and its
        // stop note, so the start and stop elements pair up.
        for (int k = 0; k < 2; ++k) {
            const auto pairs = GroupLinks(song, k == 0 ? &Note::chSlurGroup : &Note::chSlideGroup);
            int nNumber = 0;
            for (const auto& [a, b] : pairs) {
                const int number = nNumber++ % kLinkNumbers + 1;
                m_linkStarts[k][a].push_back(number);
                m_linkStops[k][b].push_back(number);
            }
        }
    }

    // Assembles the XML declaration, the MusicXML 4.0 doctype, a part list with the single part P1
    // and its instrument, and then one measure element per layout.
    std::string Score(const std::string& strTitle)
    {
        pugi::xml_document doc;
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        doc.append_child(pugi::node_doctype)
            .set_value("score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
                       "\"http://www.musicxml.org/dtds/partwise.dtd\"");
        pugi::xml_node score = doc.append_child("score-partwise");
        score.append_attribute("version") = "4.0";
        score.append_child("work").append_child("work-title").text() = strTitle.c_str();
        pugi::xml_node sp = score.append_child("part-list").append_child("score-part");
        sp.append_attribute("id") = kPartId;
        sp.append_child("part-name").text() = "Guitar";
        pugi::xml_node si = sp.append_child("score-instrument");
        si.append_attribute("id") = "P1-I1";
        si.append_child("instrument-name").text() = "Classical Guitar";
        pugi::xml_node mi = sp.append_child("midi-instrument");
        mi.append_attribute("id") = "P1-I1";
        mi.append_child("midi-channel").text() = 1;
        // The song's 0-based program is clamped to 0 to 127 and written 1-based, because
        // MusicXML's midi-program counts from 1.
        mi.append_child("midi-program").text() = std::clamp(m_song.m_nProgram, 0, 127) + 1;
        pugi::xml_node part = score.append_child("part");
        part.append_attribute("id") = kPartId;
        const Measure* prev = nullptr;
        int nNumber = 0;
        // A layout without a measure of its own borrows the previous measure for its key, time and
        // written pitches, so the first layout needs a measure of its own.
        for (const MeasureLayout& layout : LayOutSong(m_song)) {
            pugi::xml_node mx = part.append_child("measure");
            mx.append_attribute("number") = ++nNumber;
            const Measure* m = layout.pMeasure ? layout.pMeasure : prev;
            // Attributes come before the tempo and the notes, because MusicXML reads a measure in
            // document order.
            Attributes(mx, *m, prev, nNumber == 1);
            if (nNumber == 1) Tempo(mx);
            Music(mx, layout, *m);
            prev = m;
        }
        std::ostringstream out;
        // Saved as UTF-8 with two-space indentation.
        doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }

private:
    void Attributes(pugi::xml_node mx, const Measure& m, const Measure* prev, bool bFirst)
    {
        // Keys are compared by the signed fifths value, so two measures with zero sharps or flats
        // count as equal whatever their key types. bFirst short-circuits before prev is read.
        const bool bKey = bFirst || prev->nKeyType * prev->nKeyCount != m.nKeyType * m.nKeyCount;
        const bool bTime = bFirst || prev->nBeats != m.nBeats || prev->nBeatUnit != m.nBeatUnit;
        if (!bKey && !bTime) return;
        pugi::xml_node a = mx.append_child("attributes");
        if (bFirst) a.append_child("divisions").text() = kDivisionsPerQuarter;
        // Fifths is the key type times the count clamped to 0 to 7. For example, type -1 with
        // count 3 writes -3, meaning three flats.
        if (bKey) a.append_child("key").append_child("fifths").text() = m.nKeyType * std::clamp(m.nKeyCount, 0, 7);
        if (bTime) {
            pugi::xml_node t = a.append_child("time");
            t.append_child("beats").text() = m.nBeats;
            t.append_child("beat-type").text() = m.nBeatUnit;
        }
        // Staves, clefs and the TAB tuning are written in the first measure only.
        if (!bFirst) return;
        a.append_child("staves").text() = 2;
        pugi::xml_node c1 = a.append_child("clef");
        c1.append_attribute("number") = 1;
        c1.append_child("sign").text() = "G";
        c1.append_child("line").text() = 2;
        c1.append_child("clef-octave-change").text() = -1;
        pugi::xml_node c2 = a.append_child("clef");
        c2.append_attribute("number") = 2;
        c2.append_child("sign").text() = "TAB";
        c2.append_child("line").text() = 5;
        pugi::xml_node sd = a.append_child("staff-details");
        sd.append_attribute("number") = 2;
        sd.append_child("staff-lines").text() = 6;
        for (int line = 1; line <= 6; ++line) {
            const int p = m_song.m_nTuning[6 - line];
            // Spells the open string pitch with sharps and without a staff row. For example, pitch
            // 40 becomes E, octave 2.
            const Spelled s = Spell(Note{}, p, 1, false);
            pugi::xml_node st = sd.append_child("staff-tuning");
            st.append_attribute("line") = line;
            st.append_child("tuning-step").text() = std::string(1, kStepNames[s.nStep]).c_str();
            if (s.nAlter) st.append_child("tuning-alter").text() = s.nAlter;
            st.append_child("tuning-octave").text() = s.nOctave;
        }
        if (m_song.m_nCapo > 0) sd.append_child("capo").text() = m_song.m_nCapo;
    }

    // The metronome mark shows the tempo in quarters per minute, and the sound element tells
    // playback to use it.
    void Tempo(pugi::xml_node mx)
    {
        pugi::xml_node d = mx.append_child("direction");
        d.append_attribute("placement") = "above";
        pugi::xml_node metronome = d.append_child("direction-type").append_child("metronome");
        metronome.append_child("beat-unit").text() = "quarter";
        metronome.append_child("per-minute").text() = m_nTempo;
        d.append_child("sound").append_attribute("tempo") = m_nTempo;
    }

    // Both staves carry the same voices. Each staff, and each later voice, starts with a backup to
    // the start of the measure, so every voice must end exactly at nLength.
    void Music(pugi::xml_node mx, const MeasureLayout& layout, const Measure& m)
    {
        const int nVoices = static_cast<int>(layout.voices.size());
        for (int staff = 1; staff <= 2; ++staff) {
            if (staff == 2) Move(mx, "backup", layout.nLength);
            // An empty measure gets one whole-measure rest on each staff.
            if (layout.voices.empty()) {
                pugi::xml_node rest = mx.append_child("note");
                rest.append_child("rest").append_attribute("measure") = "yes";
                rest.append_child("duration").text() = layout.nLength;
                rest.append_child("voice").text() = (staff - 1) * static_cast<int>(kMaxVoices) + 1;
                rest.append_child("staff").text() = staff;
            }
            for (int v = 0; v < nVoices; ++v) {
                if (v > 0) Move(mx, "backup", layout.nLength);
                const int nVoice = (staff - 1) * static_cast<int>(kMaxVoices) + v + 1;  // 1-4, then 5-8 on the TAB
                int nAt = 0;
                for (const ChordPiece& c : layout.voices[v]) {
                    // Fills any time from the end of the previous chord to this chord's start.
                    // Only voice 0 writes rests there.
                    Gap(mx, c.nStart - nAt, nVoice, staff, v == 0);
                    Chord(mx, c, nVoice, staff, m);
                    nAt = c.nStart + c.nDuration;
                }
                // Pads the voice to the end of the measure, which is where the next backup expects
                // the cursor to be.
                Gap(mx, layout.nLength - nAt, nVoice, staff, v == 0);
            }
        }
    }

    void Move(pugi::xml_node mx, const char* kind, int nTicks)
    {
        // A zero or negative move is omitted.
        if (nTicks > 0) mx.append_child(kind).append_child("duration").text() = nTicks;
    }

    // Time without notes: rests in the first voice, silent space in the others.
    void Gap(pugi::xml_node mx, int nTicks, int nVoice, int nStaff, bool bRests)
    {
        // A zero or negative gap, such as one left by overlapping chords, writes nothing.
        if (nTicks <= 0) return;
        if (!bRests) {
            pugi::xml_node f = mx.append_child("forward");
            f.append_child("duration").text() = nTicks;
            f.append_child("voice").text() = nVoice;
            f.append_child("staff").text() = nStaff;
            return;
        }
        // The gap is split into written values, and each becomes a rest of its own with its type
        // and dots.
        for (const NoteValue& v : SplitIntoValues(nTicks)) {
            pugi::xml_node n = mx.append_child("note");
            n.append_child("rest");
            n.append_child("duration").text() = v.nTicks;
            n.append_child("voice").text() = nVoice;
            Value(n, v);
            n.append_child("staff").text() = nStaff;
        }
    }

    void Value(pugi::xml_node n, const NoteValue& v)
    {
        // A value without a type name gets only its duration.
        if (!v.pszType) return;
        n.append_child("type").text() = v.pszType;
        for (int d = 0; d < v.nDots; ++d) n.append_child("dot");
    }

    void Chord(pugi::xml_node mx, const ChordPiece& c, int nVoice, int nStaff, const Measure& m)
    {
        // Loops over the values first and the chord's notes second, so every note of the chord is
        // written for each value, and notes after the first are marked as chord members.
        const std::vector<NoteValue> values = SplitIntoValues(c.nDuration);
        for (std::size_t k = 0; k < values.size(); ++k) {
            for (std::size_t i = 0; i < c.notes.size(); ++i) {
                NotePiece piece = c.notes[i];
                // After a split, only the first value keeps bFirst (marks and accidental). Every
                // later value ties in, and every value before the last ties out. For example, with
                // three values, the middle one both stops and starts a tie.
                piece.bFirst = piece.bFirst && k == 0;
                piece.bTieIn = piece.bTieIn || k > 0;
                piece.bTieOut = piece.bTieOut || k + 1 < values.size();
                NoteElement(mx, piece, values[k], i > 0, nVoice, nStaff, m);
            }
        }
    }

    void NoteElement(pugi::xml_node mx, const NotePiece& piece, const NoteValue& value, bool bChord, int nVoice,
                     int nStaff, const Measure& m)
    {
        const Note& note = *piece.pNote;
        pugi::xml_node n = mx.append_child("note");
        if (bChord) n.append_child("chord");
        // The written pitch is the sounding pitch, meaning stored pitch plus capo. With a capo on,
        // the staff row and the accidental are both ignored, because the row no longer gives the
        // pitch.
        const int nSounding = note.nPitch + m_song.m_nCapo;
        const Spelled s = Spell(note, nSounding, m.nKeyType, m_song.m_nCapo == 0);
        pugi::xml_node p = n.append_child("pitch");
        p.append_child("step").text() = std::string(1, kStepNames[s.nStep]).c_str();
        if (s.nAlter) p.append_child("alter").text() = s.nAlter;
        p.append_child("octave").text() = s.nOctave;
        n.append_child("duration").text() = value.nTicks;
        // The children are appended in MusicXML's fixed order: pitch, duration, tie, voice, type,
        // dots, accidental, time modification, staff, and then notations.
        if (piece.bTieIn) n.append_child("tie").append_attribute("type") = "stop";
        if (piece.bTieOut) n.append_child("tie").append_attribute("type") = "start";
        n.append_child("voice").text() = nVoice;
        Value(n, value);
        if (nStaff == 1 && piece.bFirst && m_song.m_nCapo == 0) Accidental(n, note);
        // A triplet value is written as three in the time of two.
        if (value.bTriplet) {
            pugi::xml_node tm = n.append_child("time-modification");
            tm.append_child("actual-notes").text() = 3;
            tm.append_child("normal-notes").text() = 2;
        }
        n.append_child("staff").text() = nStaff;
        PlayerMarks(n, piece, nStaff == 1);
        SuggestedMarks(n, piece, nStaff == 1);
    }

    void Accidental(pugi::xml_node n, const Note& note)
    {
        using enum ::Accidental;
        // Only sharp, flat and natural are written. Any other value of nAccidental writes no
        // accidental element.
        const char* name = note.nAccidental == Sharp ? "sharp" : note.nAccidental == Flat ? "flat"
                         : note.nAccidental == Natural ? "natural" : nullptr;
        if (name) n.append_child("accidental").text() = name;
    }

    // Ties, links and the player's own marks (the fixed fingering, harmonics, staccato).
    void PlayerMarks(pugi::xml_node n, const NotePiece& piece, bool bStandard)
    {
        const Note& note = *piece.pNote;
        pugi::xml_node no = n.append_child("notations");
        // The tied notations mirror the tie elements written in NoteElement.
        if (piece.bTieIn) no.append_child("tied").append_attribute("type") = "stop";
        if (piece.bTieOut) no.append_child("tied").append_attribute("type") = "start";
        // Slurs and slides are drawn only on the standard staff and on the first value of a split
        // note. Stops are written before starts, so a note that ends one link and begins the next
        // closes the first one first.
        if (piece.bFirst && bStandard) {
            for (int k = 0; k < 2; ++k) {
                const char* kind = k == 0 ? "slur" : "slide";
                for (int number : Lookup(m_linkStops[k], &note)) Link(no, kind, "stop", number);
                for (int number : Lookup(m_linkStarts[k], &note)) Link(no, kind, "start", number);
            }
        }
        if (piece.bFirst) {
            pugi::xml_node t = no.append_child("technical");
            // nHarmonic packs the fret in its last two digits and the finger plus one above them.
            // For example, 212 writes fret 12 with fingering 1, and 7 writes fret 7 with no
            // fingering.
            if (note.nHarmonic >= 0) {
                t.append_child("harmonic").append_child("natural");
                t.append_child("fret").text() = note.nHarmonic % 100;
                if (note.nHarmonic >= 100) t.append_child("fingering").text() = note.nHarmonic / 100 - 1;
            }
            if (note.nUserString >= 1 && note.nUserString <= 6) t.append_child("string").text() = note.nUserString;
            // The player's finger is skipped when the harmonic already carries a fingering.
            if (note.nUserFinger >= 0 && note.nUserFinger <= 4 && note.nHarmonic < 100)
                t.append_child("fingering").text() = note.nUserFinger;
            if (const std::string pos = PositionNumeral(note.nPosition); !pos.empty())
                t.append_child("other-technical").text() = pos.c_str();
            // An empty technical element, and then an empty notations element, are removed so no
            // bare elements remain.
            if (!t.first_child()) no.remove_child(t);
            if (note.chStaccato == 1 && bStandard) no.append_child("articulations").append_child("staccato");
        }
        if (!no.first_child()) n.remove_child(no);
    }

    // The computed fingering, on every piece so that each TAB number stands.
    void SuggestedMarks(pugi::xml_node n, const NotePiece& piece, bool bStandard)
    {
        const Note& note = *piece.pNote;
        // A note with no computed string, fret or finger gets no suggested marks.
        if (note.nString < 0 && note.nFret < 0 && note.nFinger < 0) return;
        pugi::xml_node no = n.append_child("notations");
        // The TAB's numbers are its content, written plainly (notation programs drop marked ones
        // and set their own); the standard staff's note tells a reader they are the editor's.
        if (bStandard) no.append_child("level").text() = kSuggestedLevel;
        pugi::xml_node t = no.append_child("technical");
        // The computed string is 0-based and written 1-based. It is skipped when the player fixed
        // the string, which PlayerMarks has already written.
        if (note.nString >= 0 && note.nString <= 5 && note.nUserString < 0) t.append_child("string").text() = note.nString + 1;
        // A harmonic's fret is written by PlayerMarks instead.
        if (note.nFret >= 0 && note.nHarmonic < 0) t.append_child("fret").text() = note.nFret;
        if (bStandard && piece.bFirst && note.nFinger >= 0 && note.nUserFinger < 0 && note.nHarmonic < 0)
            t.append_child("fingering").text() = note.nFinger;
        // When nothing was written, the whole notations element is removed, including its level.
        if (!t.first_child()) n.remove_child(no);
    }

    static void Link(pugi::xml_node no, const char* kind, const char* type, int number)
    {
        pugi::xml_node l = no.append_child(kind);
        l.append_attribute("type") = type;
        l.append_attribute("number") = number;
    }

    // Returns a shared empty list for notes without links, so looking up a note never inserts it
    // into the map.
    static const std::vector<int>& Lookup(const std::map<const Note*, std::vector<int>>& map, const Note* n)
    {
        static const std::vector<int> kNone;
        const auto it = map.find(n);
        return it == map.end() ? kNone : it->second;
    }

    const CSong& m_song;
    int m_nTempo;
    // Maps each note to the link numbers that start or stop on it. Index 0 is slurs and index 1 is
    // slides.
    std::map<const Note*, std::vector<int>> m_linkStarts[2], m_linkStops[2];
};

}  // namespace

std::string ExportMusicXml(const CSong& song, int nTempo, const std::string& strTitle)
{
    return Writer(song, nTempo).Score(strTitle);
}

bool ExportMusicXmlFile(const CSong& song, int nTempo, const std::string& path, std::string& error)
{
    // The title is the file name with its directory and last extension removed. For example,
    // "/a/b/song.musicxml" gives "song", and a name without a dot is kept whole.
    const std::size_t slash = path.find_last_of('/');
    std::string title = path.substr(slash == std::string::npos ? 0 : slash + 1);
    title = title.substr(0, title.find_last_of('.'));
    const std::string text = ExportMusicXml(song, nTempo, title);
    std::string why;
    // The .mxl check is case-sensitive.
    const bool bMxl = path.size() > 4 && path.compare(path.size() - 4, 4, ".mxl") == 0;
    bool ok = false;
    if (bMxl) {
        ok = WriteMxl(path, text, why);
    } else {
        ok = SaveFileContents(path, text, &why);
    }
    if (!ok) {
        CString s;
        s.Format(txtXmlExportFailed.Get(), path.c_str());
        // The message names the path, and adds the reason in parentheses when the writer gave one.
        error = s.str() + (why.empty() ? "" : " (" + why + ")");
    }
    return ok;
}

// The note-properties dialog's choices applied to one note, refusing fingerings the guitar cannot
// make. Every choice is checked before the note is touched: a refused or cancelled dialog leaves
// the note as it was.
#include "document/NoteProperties.h"

#include "document/MirvantaDoc.h"
#include "fingering/Fretboard.h"
#include "song/NaturalHarmonics.h"

namespace {

constexpr int kOpenStringChoice = 1;
constexpr int kFretsAboveFirstFinger = 4;  // how far up the neck the hand reaches from its position

NoteChoiceResult Refuse(NoteChoiceRefusal refusal, int nNumber = 0)
{
    return {refusal, nNumber};
}

// The values of a note the song file keeps and the dialog can change.
bool SameStoredProperties(const Note& a, const Note& b)
{
    return a.nUserFinger == b.nUserFinger && a.nUserString == b.nUserString && a.nHarmonic == b.nHarmonic &&
           a.nHarmonicPitch == b.nHarmonicPitch && a.nPosition == b.nPosition && a.nHalfSpeed == b.nHalfSpeed &&
           a.chStaccato == b.chStaccato;
}

// Whether a hand at the position reaches the note on its fixed string, or on any string when none
// is fixed: as the fingering places it, at the first finger's fret or up to four above, or open.
bool PositionReaches(const Note& n, int nPosition, const int* pTuning)
{
    for (int s = 0; s < Fingering::kStrings; ++s) {
        if (n.nUserString != -1 && s != n.nUserString - 1) continue;
        const int f = Fingering::FretOnString(n.nPitch, s, pTuning);
        if (f == 0 || (f >= nPosition && f <= nPosition + kFretsAboveFirstFinger)) return true;
    }
    return false;
}

}  // namespace

NoteChoiceResult CMirvantaDoc::ApplyNoteChoices(Note* pNote, NoteChoices& c) const
{
    Note n = *pNote;
    bool bStringDone = false;
    // The finger, and with a harmonic the finger choice kept in its hundreds.
    if (c.nHarmonic != 0) {
        n.nHarmonic = 100 * c.nFinger;
        n.nUserFinger = n.nFinger = 0;
        n.nFret = 0;
    } else if (c.nFinger == 0) {
        n.nUserFinger = n.nFinger = -1;
    } else if (c.nFinger == kOpenStringChoice) {
        const int d = Fingering::OpenStringOf(n.nPitch, m_nTuning);
        if (d == -1) return Refuse(NoteChoiceRefusal::NoOpenString);
        if (c.nString != 0 && c.nString != d + 1) return Refuse(NoteChoiceRefusal::OpenOnOtherString, d + 1);
        if (c.nString == d + 1) {
            n.nUserString = c.nString;
            n.nString = c.nString - 1;
            bStringDone = true;
        } else if (n.nUserString != -1 && n.nUserString != d + 1) {
            c.nString = n.nUserString;  // shown again: the string the note is fixed to
            return Refuse(NoteChoiceRefusal::FixedStringNotOpen, d + 1);
        }
        n.nUserFinger = n.nFinger = 0;
    } else {
        n.nUserFinger = n.nFinger = c.nFinger - 1;
    }
    if (c.nString == 0) {
        n.nUserString = n.nString = -1;
    } else if (!bStringDone) {
        const int r = Fingering::FretOnString(n.nPitch, c.nString - 1, m_nTuning);
        if (r == -1 && n.nPitch < m_nTuning[c.nString - 1]) return Refuse(NoteChoiceRefusal::StringTooLow);
        if (r == -1) return Refuse(NoteChoiceRefusal::StringTooHigh);
        if (r == 0 && n.nUserFinger != -1 && n.nUserFinger != 0) return Refuse(NoteChoiceRefusal::OpenPitchFingered);
        n.nUserString = c.nString;
        n.nString = c.nString - 1;
    }
    if (c.nHarmonic == 0) {
        n.nHarmonic = -1;
    } else {
        const NaturalHarmonic& h = kNaturalHarmonics[c.nHarmonic];
        n.nHarmonic += h.nNodeFret;
        int s = n.nUserString - 1;
        if (n.nUserString == -1) n.nString = s = Fingering::OpenStringOf(n.nPitch, m_nTuning);
        // With no string to sound on, the fingering could not place the note.
        if (s == -1) return Refuse(NoteChoiceRefusal::HarmonicNoString);
        n.nHarmonicPitch = m_nTuning[s] + h.nInterval;
    }
    // A harmonic and an open string sound without the hand; other notes must lie under it.
    if (c.nPosition != 0 && c.nHarmonic == 0 && !PositionReaches(n, c.nPosition, m_nTuning))
        return Refuse(NoteChoiceRefusal::PositionOutOfReach, c.nPosition);
    n.nPosition = c.nPosition == 0 ? -1 : c.nPosition;
    n.nHalfSpeed = c.bHalfSpeed ? 1 : -1;
    n.chStaccato = c.bStaccato ? 1 : -1;
    if (SameStoredProperties(*pNote, n)) return {};
    *pNote = n;
    return {NoteChoiceRefusal::None, 0, true};
}

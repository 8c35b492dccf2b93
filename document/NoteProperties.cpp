// The note-properties dialog's choices applied to one note, refusing fingerings the guitar cannot
// make.
#include "document/NoteProperties.h"

#include "document/MirvantaDoc.h"
#include "fingering/Fretboard.h"
#include "song/NaturalHarmonics.h"

namespace {

constexpr int kOpenStringChoice = 1;

NoteChoiceResult Refuse(NoteChoiceRefusal refusal, int nStringNumber = 0)
{
    return {refusal, nStringNumber};
}

}  // namespace

NoteChoiceResult CMirvantaDoc::ApplyNoteChoices(Note* pNote, NoteChoices& c) const
{
    Note& n = *pNote;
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
            c.nString = n.nString + 1;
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
        if (r == -1) return Refuse(NoteChoiceRefusal::StringCannotPlay);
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
        n.nHarmonicPitch = s >= 0 && s <= 5 ? m_nTuning[s] + h.nInterval : n.nPitch;
    }
    n.nPosition = c.nPosition == 0 ? -1 : c.nPosition;
    n.nHalfSpeed = c.bHalfSpeed ? 1 : -1;
    n.chStaccato = c.bStaccato ? 1 : -1;
    return {};
}

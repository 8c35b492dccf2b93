#pragma once
// What the note-properties dialog chose for one note, and why a choice can be refused.

// The dialog's values: finger 0 automatic, 1 open string, 2..5 fingers 1..4; string 0 automatic
// or 1..6; hand position 0 none or a fret; harmonic 0 none or a choice of kNaturalHarmonics.
struct NoteChoices {
    int nFinger = 0;
    int nString = 0;
    int nPosition = 0;
    int nHarmonic = 0;
    bool bHalfSpeed = false;
    bool bStaccato = false;
};

// Why ApplyNoteChoices refused: the choices are shown again after the warning.
enum class NoteChoiceRefusal {
    None,
    NoOpenString,        // the open-string finger, but no open string sounds the pitch
    OpenOnOtherString,   // the open-string finger with a string that is not the open one
    FixedStringNotOpen,  // the open-string finger while another string is fixed
    StringTooLow,        // the pitch lies below the chosen string
    StringTooHigh,       // the pitch lies above the chosen string's last fret
    OpenPitchFingered,   // the chosen string's open pitch with a fretting finger fixed
    HarmonicNoString,    // a harmonic with no string fixed on a pitch no open string sounds
    PositionOutOfReach,  // no string the note may use has it under the hand at the position
};

struct NoteChoiceResult {
    NoteChoiceRefusal refusal = NoteChoiceRefusal::None;
    int nNumber = 0;        // the string (1..6) or hand position a refusal names, or 0
    bool bChanged = false;  // accepted, and a value the song file keeps is different
};

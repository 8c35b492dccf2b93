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

// Why ApplyNoteChoices stopped: the choices are shown again after the warning.
enum class NoteChoiceRefusal {
    None,
    NoOpenString,        // the open-string finger, but no open string sounds the pitch
    OpenOnOtherString,   // the open-string finger with a string that is not the open one
    FixedStringNotOpen,  // the open-string finger while another string is fixed
    StringCannotPlay,    // the pitch lies below the chosen string
    OpenPitchFingered,   // the chosen string's open pitch with a fretting finger fixed
};

struct NoteChoiceResult {
    NoteChoiceRefusal refusal = NoteChoiceRefusal::None;
    int nStringNumber = 0;  // the string a refusal names (1..6), or 0
};

#pragma once
// The measure commands' vocabulary, shared by the document that carries them out and the dialog
// that asks for their measures.

// What a measure command does.
enum MeasureOpMode { kMeasureDelete = 1, kMeasureInsert = 2, kMeasureCopy = 3, kMeasureMove = 4 };

// Why an answer to a measure command does not fit the song, in the order the checks run.
enum MeasureRefusal {
    kMeasureFits = 0,
    kMeasureFromBeyond,    // the range starts after the last measure
    kMeasureToBeyond,      // the range ends after the last measure
    kMeasureReversed,      // the range ends before it starts
    kMeasureTargetBeyond,  // the target is after the last measure
    kMeasureTargetInside,  // a move's target lies inside the range it moves
};

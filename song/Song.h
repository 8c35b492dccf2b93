#pragma once
// The song records: measures in a doubly linked list, each holding its notes in another.
#include <atomic>
#include <cstdint>

struct Measure;

// A note's accidental, by the values the song file stores; any other stored value means none.
enum class Accidental : int { None = 0, Sharp = 1, Flat = -1, Natural = 10 };

// Ticks to a whole note; a quarter is 72, a thirty-second 9, triplet values a third of these.
constexpr int TICKS_PER_WHOLE = 288;

struct Note {
    Measure* pMeasure = nullptr;
    int nOrdinal = -1;        // song-wide index in list order, rewritten by the engine
    int nPitch = 0;           // MIDI note number
    int nHarmonicPitch = -1;  // sounding pitch as a natural harmonic
    int nDuration = 0;        // ticks
    int nStart = 0;           // ticks from the downbeat
    int nStaffY = 0;          // 10 per diatonic step, 0 = highest row
    Note* pPrev = nullptr;
    Note* pNext = nullptr;
    int nFinger = -1;         // computed: 0 open, 1..4, -1 none
    int nUserFinger = -1;     // fixed by the user: 0..4, -1 automatic
    int nReserved = 0;
    int nFret = -1;           // computed: 0 open, -1 none
    int nString = -1;         // computed: 0..5, 0 = first (highest) string
    int nUserString = -1;     // fixed by the user: 1..6, -1 automatic
    int nPosition = -1;       // fixed hand position: fret 1..19 under the first finger
    int nBarreExtent = -1;    // highest string index the first finger covers
    int nSlurKey = -1;        // computed song-wide slur group key
    std::int8_t chSlurGroup = 0;   // 0 none, k group k of this measure, -k continues the previous measure's k
    int nSlideKey = -1;       // computed song-wide slide group key
    std::int8_t chSlideGroup = 0;  // as chSlurGroup
    int nHalfSpeed = -1;      // 1 = half speed while sounding
    std::int8_t chStaccato = -1;   // 1 = staccato
    int nHarmonic = -1;       // finger choice * 100 + node fret; -1 none
    int nReserved2 = -1;
    Accidental nAccidental = Accidental::None;
    int bSelected = 0;
};

struct Measure {
    int nNumber = 0;
    int nBeatUnit = 0;
    int nBeats = 0;
    int nKeyType = 0;   // 1 sharps, -1 flats, 0 none
    int nKeyCount = 0;  // 0..7
    Note* pFirstNote = nullptr;
    Note* pLastNote = nullptr;
    Measure* pPrev = nullptr;
    Measure* pNext = nullptr;
};

// Number of notes in the measure.
int CountNotes(const Measure* pMeasure);
// Gives pMeasure the number n and each following measure the next one.
int RenumberMeasures(Measure* pMeasure, int n);
// 1 when the previous measure has a note sounding past its own end.
int PrevMeasureOverflows(const Measure* pMeasure);
// 288 / nBeatUnit * nBeats, the division first; 0 for a measure without a beat unit.
int MeasureLength(const Measure* pMeasure);
// The song-wide key of a slur or slide group value g of a note in measure pMeasure.
int GroupKey(const Measure* pMeasure, int g);
// Appends a note at the end of a measure's list.
void AppendNote(Measure* pMeasure, Note* pNote);
// Deletes a chain of measures, as DetachMeasures returns it, with their notes.
void FreeMeasures(Measure* pChain);

// Playback octave shift in octaves (-1, 0, +1), application-wide: New keeps it, a load sets it.
// Atomic: the player reads it on its timer thread while a command may change it.
extern std::atomic<int> g_nOctaveShift;

constexpr int kStandardTuning[6] = {64, 59, 55, 50, 45, 40};
constexpr int kNewSongTempo = 120;  // quarter notes per minute

// The song the engine fingers and the compiler plays: the measure list and the song-wide settings
// kept with it. (The tempo belongs to the player and the octave shift to the program.)
class CSong {
public:
    // A new song: one empty 4/4 measure.
    CSong() { AppendMeasure(); }
    ~CSong() { FreeSong(); }
    CSong(const CSong&) = delete;
    CSong& operator=(const CSong&) = delete;

    int CountMeasures() const;
    int CountAllNotes() const;
    Measure* FindMeasure(int nNumber) const;
    // Appends a measure with the last one's signatures (4/4, no key for the first).
    int AppendMeasure();
    // The same without walking the list: pLast is the last measure, null for an empty song.
    // Returns the new measure.
    Measure* AppendMeasureAfter(Measure* pLast);
    // Unlinks measures from..to and returns the chain (the caller owns it), or null. A whole-song
    // detach leaves one fresh measure behind.
    Measure* DetachMeasures(int nFrom, int nTo);
    // Deep copy of measures from..to, numbered 0, or null.
    Measure* CopyMeasures(int nFrom, int nTo) const;
    int InsertMeasuresBefore(Measure* pChain, Measure* pTarget);
    int FreeSong();
    // One empty 4/4 measure, standard tuning, program 24, no capo.
    void ResetToNewSong();

    Measure* m_pFirstMeasure = nullptr;
    int m_nTuning[6] = {64, 59, 55, 50, 45, 40};
    int m_nProgram = 24;
    int m_nCapo = 0;
};

#include "fingering/MeasureStages.h"

#include <algorithm>
#include <array>
#include <vector>

#include "fingering/RuleRecorder.h"

namespace Fingering {

namespace {

// A fret the initial placement cannot play ends the stage: none, or an open string under a finger.
bool StopsStage(const Note* n, int f) { return f == -1 || (f == 0 && n->nFinger != -1 && n->nFinger != 0); }

// At the marked hand position the first finger stops the note.
void FingerAtPosition(Note* n)
{
    if (n->nFret != n->nPosition || n->nFinger != -1) return;
    n->nFinger = 1;
    HintFinger(n, Rule::HandPosition);
}

// One note of the initial placement; false when the note stops the stage for its measure. A note
// whose string a sounding note already holds is left to later rules.
bool PlaceInitially(Note* n, Tuning t)
{
    if (n->nString != -1) {
        const int f = FretOnString(n->nPitch, n->nString, t);
        if (StopsStage(n, f)) return false;
        HintPlace(n, Rule::UserFixed);
        n->nFret = f;
        if (f == 0 && n->nFinger == -1) n->nFinger = 0;
        FingerAtPosition(n);
        return true;
    }
    if (n->nFinger == 0) {
        // An open string was asked for.
        const int s = OpenStringOf(n->nPitch, t);
        if (s == -1) return false;
        HintPlace(n, Rule::UserFixed);
        PlaceNote(n, s, 0);
        return true;
    }
    if (n->nPitch < t[4]) {
        // Below the fifth string's open pitch only the sixth string sounds it.
        const int f = FretOnString(n->nPitch, 5, t);
        if (StopsStage(n, f)) return false;
        if (PlaceNote(n, 5, f)) FingerAtPosition(n);
        return true;
    }
    if (n->nPitch > static_cast<long long>(t[1]) + kMaxFret) {
        // Above the second string's last fret only the first string reaches it.
        const int f = FretOnString(n->nPitch, 0, t);
        if (f == -1) return false;
        if (PlaceNote(n, 0, f)) FingerAtPosition(n);
        return true;
    }
    if (n->nPitch == t[4] && n->nPosition == -1 && n->nFinger == -1 && n->nString == -1) {
        // The open fifth string is the natural home of its own pitch.
        HintPlace(n, Rule::OpenFifthString);
        PlaceNote(n, 4, 0);
        return true;
    }
    if (t[4] == 45 && n->nPitch == 48 && n->nUserFinger == 3 && n->nString == -1) {
        // A third-finger C is the fifth string's third fret.
        HintPlace(n, Rule::UserFixed);
        PlaceNote(n, 4, 3);
    }
    return true;
}

// Chooses a candidate for a note marked with a hand position; false when nothing is chosen.
bool ChooseInPosition(const NoteCandidates& c, const Note* n, PositionCandidate& chosen)
{
    for (int i = 0; i < c.count; ++i)
        if (c.positions[i].nFret == n->nPosition) {
            chosen = c.positions[i];
            chosen.nFinger = n->nFinger != -1 ? n->nFinger : 1;
            return true;
        }
    int nAbove = 0;
    for (int i = 0; i < c.count; ++i)
        if (c.positions[i].nFret >= n->nPosition + 1 && c.positions[i].nFret <= n->nPosition + 4) {
            chosen = c.positions[i];
            ++nAbove;
        }
    if (nAbove == 1) return true;
    if (nAbove > 1) return false;
    for (int i = 0; i < c.count; ++i)
        if (c.positions[i].nFret == 0) {
            chosen = c.positions[i];
            return true;
        }
    return false;
}

}  // namespace

// What the user fixed is played as fixed, and a note only one string can sound goes there.
void InitialPlacement(Measure* pMeasure, Tuning t)
{
    int nSeen = 0;
    for (Note* n = pMeasure->pFirstNote; n && nSeen < kMaxNotesPerMeasure; n = n->pNext, ++nSeen)
        if (!PlaceInitially(n, t)) return;
}

// A marked hand position puts the first finger on its fret and the others just above it.
void HandPositionPlacement(Measure* pMeasure, Tuning t)
{
    int nSeen = 0;
    for (Note* n = pMeasure->pFirstNote; n && nSeen < kMaxNotesPerMeasure; n = n->pNext, ++nSeen) {
        if (n->nFret != -1 || n->nPosition == -1) continue;
        // The open pitches of the middle strings stay open unless a finger says otherwise.
        if (n->nFinger == -1 && (n->nPitch == t[4] || n->nPitch == t[3] || n->nPitch == t[2])) continue;
        if (n->nPosition < 1 || n->nPosition > kMaxFret) return;
        NoteCandidates c = RequestFor(n);
        EnumeratePositions(c, t, nullptr);
        // A string already set (fixed by the user) is kept: only its own candidate may be chosen.
        if (n->nString != -1) {
            int nKept = 0;
            for (int i = 0; i < c.count; ++i)
                if (c.positions[i].nString == n->nString) c.positions[nKept++] = c.positions[i];
            c.count = nKept;
        }
        PositionCandidate chosen{};
        if (!ChooseInPosition(c, n, chosen) || !PlaceNote(n, chosen.nString, chosen.nFret)) continue;
        if (n->nFinger == -1 && chosen.nFinger != -1) n->nFinger = chosen.nFinger;
    }
}

namespace {

// Whether a copy onto the note can still change anything: a note with string and finger keeps them,
// and only a copy's hint for the reasons would remain.
bool Changeable(const Note* n) { return t_pReasonLog || n->nString == -1 || n->nFinger == -1; }

// Completes a note from an identical partner the way stages 3, 8 and 9 share.
void CompleteFromPartner(Note* x, const Note* y)
{
    HintCopy(x, y);
    if (x->nString == -1 && x->nFinger == -1) {
        TakePlayed(x, y);
    } else if (x->nString == -1) {
        if (y->nString != -1 && y->nFinger == x->nFinger) PlaceNote(x, y->nString, y->nFret);
    } else if (x->nFinger == -1) {
        if (y->nFinger != -1 && y->nString == x->nString) GiveFinger(x, y->nFinger);
    }
}

bool MeasureRepeats(const Measure* p, const Measure* q)
{
    const Note* b = q->pFirstNote;
    int nSeen = 0;
    for (const Note* a = p->pFirstNote; a && nSeen < kMaxNotesPerMeasure; a = a->pNext, b = b->pNext, ++nSeen)
        if (!b || !SamePitchAndLength(a, b) || !CompatibleFingering(a, b)) return false;
    return true;
}

}  // namespace

// A measure that repeats an earlier one is played the same way.
void CopyIdenticalMeasure(Measure* pMeasure)
{
    if (!pMeasure->pFirstNote) return;
    for (const Measure* q = pMeasure->pPrev; q; q = q->pPrev) {
        if (!MeasureRepeats(pMeasure, q)) continue;
        const Note* b = q->pFirstNote;
        int nSeen = 0;
        for (Note* a = pMeasure->pFirstNote; a && nSeen < kMaxNotesPerMeasure; a = a->pNext, b = b->pNext, ++nSeen)
            CompleteFromPartner(a, b);
        return;
    }
}

void RunCopy(const Note* src, Note* dst)
{
    HintCopy(dst, src);
    if (dst->nFret == -1 && src->nFret != -1 && Compatible(dst->nString, src->nString) &&
        Compatible(dst->nFinger, src->nFinger))
        PlaceNote(dst, src->nString, src->nFret);
    if (dst->nFinger == -1 && src->nFinger != -1 && Compatible(dst->nString, src->nString) &&
        Compatible(dst->nFret, src->nFret))
        GiveFinger(dst, src->nFinger);
    if (dst->nFret == -1 && src->nFret == -1 && dst->nString == -1 && src->nString != -1 &&
        Compatible(dst->nFinger, src->nFinger) && !StringHeld(dst, src->nString))
        dst->nString = src->nString;
}

namespace {

Note* RunStart(const Measure* m, bool bForward) { return bForward ? m->pFirstNote : m->pLastNote; }
Note* RunStep(const Note* n, bool bForward) { return bForward ? n->pNext : n->pPrev; }

// Copies the opening (or closing) notes from an earlier measure that starts (ends) the same way.
void CopyMatchingRun(Measure* pMeasure, bool bForward)
{
    constexpr int kLookBackMeasures = 16;
    constexpr int kMinRun = 4;
    int nLooked = 0;
    for (const Measure* q = pMeasure->pPrev; q && nLooked < kLookBackMeasures; q = q->pPrev, ++nLooked) {
        if (!q->pFirstNote) continue;
        int j = 0;
        bool bCompatible = true;
        const Note* a = RunStart(q, bForward);
        const Note* b = RunStart(pMeasure, bForward);
        for (; a && b && j < kMaxNotesPerMeasure && SamePitchAndLength(a, b);
             a = RunStep(a, bForward), b = RunStep(b, bForward), ++j)
            bCompatible = bCompatible && CompatibleFingering(a, b);
        if (j < kMinRun || !bCompatible) continue;
        a = RunStart(q, bForward);
        Note* dst = RunStart(pMeasure, bForward);
        for (int i = 0; i < j; ++i, a = RunStep(a, bForward), dst = RunStep(dst, bForward)) RunCopy(a, dst);
        return;
    }
}

// Counts pairs of equal notes from (a, b) forward, each run inside its own measure.
int PairForward(const Note* a, const Note* b, bool& bCompatible)
{
    int k = 0;
    bCompatible = true;
    for (; a && b && k < kMaxNotesPerMeasure && SamePitchAndLength(a, b); a = a->pNext, b = b->pNext, ++k)
        bCompatible = bCompatible && CompatibleFingering(a, b);
    return k;
}

void CopyRunForward(const Note* src, Note* dst, int k)
{
    for (int i = 0; i < k; ++i, src = src->pNext, dst = dst->pNext) RunCopy(src, dst);
}

bool IsCopyOf(const Note* a, const Note* b) { return SamePitchAndLength(a, b) && CompatibleFingering(a, b); }

}  // namespace

// A measure that opens or closes like a recent one repeats that passage's fingering.
void CopyMatchingRuns(Measure* pMeasure)
{
    CopyMatchingRun(pMeasure, true);
    CopyMatchingRun(pMeasure, false);
}

// A figure that starts a measure and recurs (or came at the end of the last one) keeps its fingering.
void CopyOpeningFigures(Measure* pMeasure)
{
    constexpr int kFigureNotes = 3;
    constexpr int kTailNotes = 4;  // how far from the end of the previous measure a figure may start
    Note* n = pMeasure->pFirstNote;
    for (int i = 0; n && i < kFigureNotes; ++i, n = n->pNext) {
        if (const Measure* prev = pMeasure->pPrev) {
            const Note* m = nullptr;
            const Note* x = prev->pLastNote;
            for (int back = 0; x && back < kTailNotes && !m; ++back, x = x->pPrev)
                if (IsCopyOf(n, x)) m = x;
            if (m && m != prev->pFirstNote) {
                bool bCompatible = false;
                const int k = PairForward(m, n, bCompatible);
                if (k >= 2 && bCompatible) CopyRunForward(m, n, k);
            }
        }
        // Reading: the search resumes after M's run whether or not that run was copied.
        for (Note* m = n->pNext; m;) {
            if (!IsCopyOf(n, m)) {
                m = m->pNext;
                continue;
            }
            bool bCompatible = false;
            const int k = PairForward(n, m, bCompatible);
            if (k >= 2 && bCompatible) CopyRunForward(n, m, k);
            for (int step = 0; m && step < k; ++step) m = m->pNext;
        }
    }
}

// A repeated note stays under the same finger on the same string.
void CopyRepeatedNotes(Measure* pMeasure)
{
    int nSeen = 0;
    for (Note* a = pMeasure->pFirstNote; a && a->pNext && nSeen < kMaxNotesPerMeasure; a = a->pNext, ++nSeen) {
        Note* b = a->pNext;
        if (!SamePitchAndLength(a, b)) continue;
        // Reading: "B has a finger different from A's" needs B to have a finger at all.
        if ((b->nFinger != -1 && b->nFinger != a->nFinger) || (b->nString != -1 && b->nString != a->nString)) continue;
        HintCopy(b, a);
        if (b->nFinger == -1 && a->nFinger != -1) GiveFinger(b, a->nFinger);
        if (b->nString == -1 && a->nString != -1) PlaceNote(b, a->nString, a->nFret);
    }
}

// A three-note figure that comes back is played as before.
void CopyThreeNoteFigures(Measure* pMeasure)
{
    Note* notes[kMaxNotesPerMeasure];
    int n = 0;
    for (Note* x = pMeasure->pFirstNote; x && n < kMaxNotesPerMeasure; x = x->pNext) notes[n++] = x;
    // A figure can only repeat one of the same pitches and lengths: sorted by them, equal figures
    // stand together in the order they come.
    const int nFigures = std::max(n - 2, 0);
    bool bAnyOpen = false;
    for (int i = 0; i < n && !bAnyOpen; ++i) bAnyOpen = Changeable(notes[i]);
    if (!bAnyOpen) return;
    std::vector<std::array<int, 6>> figures(nFigures);
    for (int i = 0; i < nFigures; ++i)
        figures[i] = {notes[i]->nPitch,        notes[i]->nDuration,  notes[i + 1]->nPitch,
                      notes[i + 1]->nDuration, notes[i + 2]->nPitch, notes[i + 2]->nDuration};
    std::vector<int> order(nFigures);
    for (int i = 0; i < nFigures; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int i, int j) {
        const auto c = figures[i] <=> figures[j];
        return c != 0 ? c < 0 : i < j;
    });
    std::vector<int> place(nFigures);
    std::vector<int> groupEnd(nFigures);  // past the last figure equal to this one, in sorted order
    std::vector<int> nextOpen(nFigures + 1, nFigures);  // in sorted order, the next figure a copy can change
    for (int k = nFigures - 1; k >= 0; --k) {
        place[order[k]] = k;
        groupEnd[k] = k + 1 < nFigures && figures[order[k + 1]] == figures[order[k]] ? groupEnd[k + 1] : k + 1;
        const int b = order[k];
        const bool bOpen = Changeable(notes[b]) || Changeable(notes[b + 1]) || Changeable(notes[b + 2]);
        nextOpen[k] = bOpen ? k : nextOpen[k + 1];
    }
    for (int a = 0; a < nFigures; ++a) {
        for (int k = nextOpen[place[a] + 1]; k < groupEnd[place[a]]; k = nextOpen[k + 1]) {
            const int b = order[k];
            if (b < a + 3) continue;
            bool bMatch = true;
            for (int i = 0; i < 3 && bMatch; ++i) {
                const Note* x = notes[a + i];
                const Note* y = notes[b + i];
                bMatch =
                    (y->nFinger == -1 || y->nFinger == x->nFinger) && (y->nString == -1 || y->nString == x->nString);
            }
            if (!bMatch) continue;
            for (int i = 0; i < 3; ++i) {
                const Note* x = notes[a + i];
                Note* y = notes[b + i];
                HintCopy(y, x);
                if (y->nFinger == -1 && x->nFinger != -1) GiveFinger(y, x->nFinger);
                if (y->nString == -1 && x->nString != -1) PlaceNote(y, x->nString, x->nFret);
            }
        }
    }
}

namespace {

// The notes starting together, in measure order; count -1 when more than a chord holds.
struct Onset {
    int count = 0;
    Note* notes[kChordCapacity];
};

// Every onset of the measure in order, each chord gathered once; bScanned: its first note lies
// within the notes a stage scans.
struct MeasureOnset {
    Onset chord;
    bool bScanned;
};

std::vector<MeasureOnset> MeasureOnsets(const Measure* pMeasure)
{
    std::vector<MeasureOnset> onsets;
    int nSeen = 0;
    for (Note* n = pMeasure->pFirstNote; n; n = n->pNext, ++nSeen) {
        if (!n->pPrev || n->pPrev->nStart != n->nStart) onsets.push_back({Onset{}, nSeen < kMaxNotesPerMeasure});
        Onset& o = onsets.back().chord;
        if (o.count >= 0 && o.count < kChordCapacity)
            o.notes[o.count++] = n;
        else
            o.count = -1;
    }
    return onsets;
}

// First note of the chord holding a pitch, or null.
Note* FindPitch(const Onset& chord, int nPitch)
{
    for (int i = 0; i < chord.count; ++i)
        if (chord.notes[i]->nPitch == nPitch) return chord.notes[i];
    return nullptr;
}

}  // namespace

// Notes shared by consecutive chords stay where they are: the finger holds while the others move.
void CopyCommonTones(Measure* pMeasure)
{
    const std::vector<MeasureOnset> onsets = MeasureOnsets(pMeasure);
    std::vector<bool> bOpenAfter(onsets.size() + 1, false);  // a note a copy can change starts here or later
    for (size_t i = onsets.size(); i-- > 0;) {
        const Onset& o = onsets[i].chord;
        bool bOpen = false;
        for (int k = 0; k < o.count && !bOpen; ++k) bOpen = Changeable(o.notes[k]);
        bOpenAfter[i] = bOpen || bOpenAfter[i + 1];
    }
    for (size_t i = 0; i < onsets.size() && onsets[i].bScanned && bOpenAfter[i + 1]; ++i) {
        const Onset& base = onsets[i].chord;
        if (base.count < 2) continue;
        for (size_t j = i + 1; j < onsets.size(); ++j) {
            const Onset& next = onsets[j].chord;
            if (next.count < 2) break;
            bool bAnyCommon = false;
            for (int k = 0; k < next.count; ++k) {
                const Note* y = FindPitch(base, next.notes[k]->nPitch);
                if (!y) continue;
                bAnyCommon = true;
                if (Changeable(next.notes[k])) CompleteFromPartner(next.notes[k], y);
            }
            if (!bAnyCommon) break;
        }
    }
}

namespace {

// Every note of the chord finds a note of the same pitch in the other that could be played alike.
bool ChordRepeats(const Onset& chord, const Onset& earlier)
{
    for (int i = 0; i < chord.count; ++i) {
        const Note* x = chord.notes[i];
        bool bFound = false;
        for (int j = 0; j < earlier.count && !bFound; ++j) {
            const Note* y = earlier.notes[j];
            bFound = y->nPitch == x->nPitch && CompatibleFingering(x, y);
        }
        if (!bFound) return false;
    }
    return true;
}

}  // namespace

// A chord of three or more notes that comes back takes the earlier grip.
void CopyRepeatedChords(Measure* pMeasure)
{
    const std::vector<MeasureOnset> onsets = MeasureOnsets(pMeasure);
    for (size_t i = 0; i < onsets.size() && onsets[i].bScanned; ++i) {
        const Onset& chord = onsets[i].chord;
        if (chord.count < 3) continue;
        for (size_t k = i; k-- > 0;) {
            const Onset& earlier = onsets[k].chord;
            if (earlier.count < chord.count || !ChordRepeats(chord, earlier)) continue;
            for (int c = 0; c < chord.count; ++c) {
                Note* x = chord.notes[c];
                if (x->nString != -1 && x->nFinger != -1) continue;
                CompleteFromPartner(x, FindPitch(earlier, x->nPitch));
            }
            break;
        }
    }
}

}  // namespace Fingering

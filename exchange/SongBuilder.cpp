/*
 * Turns a ReadPart into the song's linked measures and notes. Build runs its steps in a fixed
 * order: settings first, then measures, which fix each measure's absolute start. TAB marks are
 * merged into the standard staff's notes before the octave correction counts them. Notes are then
 * created with that correction, ties joined and doubled voices merged, and m_noteOf records which
 * song note each read note became. Spelling and slur and slide links come last because they walk
 * those notes, and problems that leave the song usable are counted in the report.
 */
#include "exchange/SongBuilder.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "exchange/ImportReport.h"
#include "exchange/NoteLinks.h"
#include "exchange/PartReader.h"
#include "exchange/StaffSpelling.h"
#include "res/Texts.h"
#include "song/Song.h"

namespace {

// Order matters: Harmonic tries the nodes in this order, so a pitch that fits several strings
// takes the 12th-fret node first.
constexpr int kHarmonicNodes[] = {12, 7, 5, 4, 9, 3};  // most used first
constexpr int kMaxNoteTicks = 32767;

bool IsNode(int nFret) { return std::find(std::begin(kHarmonicNodes), std::end(kHarmonicNodes), nFret) != std::end(kHarmonicNodes); }

// A time signature of nLength ticks, on the given beat unit when it divides the length.
void FitTime(int nLength, int nUnit, Measure& m)
{
    for (int u : {nUnit, 4, 8, 16, 32}) {
        const int nBeat = TICKS_PER_WHOLE / u;
        // A unit is taken only when the length is a whole number of its beats and needs at most
        // 127 of them; the time's own unit is tried first.
        if (nLength % nBeat == 0 && nLength / nBeat <= 127) {
            m.nBeatUnit = u, m.nBeats = nLength / nBeat;
            return;
        }
    }
    // Not a whole number of thirty-seconds: the next length that is.
    m.nBeatUnit = 32, m.nBeats = std::min(127, (nLength + 8) / 9);
}

class Builder {
public:
    Builder(ReadPart& part, bool bFingering, CSong& song, ImportReport& report)
        : m_part(part), m_bFingering(bFingering), m_song(song), m_report(report)
    {
    }

    bool Build(int& nTempo, std::string& error)
    {
        Settings(nTempo);
        Measures();
        // TAB marks are merged first so that OctaveCorrection and Notes see them on the standard
        // notes.
        if (m_part.bHasStandardStaff) MergeTabMarks();
        m_nCorrection = OctaveCorrection();
        m_report.nOctaveCorrection = m_nCorrection;
        Notes();
        if (m_report.nNotes == 0) {
            error = txtXmlNoNotes.Get();
            return false;
        }
        // Spelling runs once each measure holds all its notes, since the speller walks the measure
        // in order.
        for (Measure* m = m_song.m_pFirstMeasure; m; m = m->pNext) SpellMeasure(m);
        Links();
        m_report.nMeasures = static_cast<int>(m_measures.size());
        return true;
    }

private:
    void Settings(int& nTempo)
    {
        // A partial tuning from the file is not used; the song keeps its own.
        if (std::all_of(std::begin(m_part.nTuning), std::end(m_part.nTuning), [](int t) { return t >= 0; }))
            std::copy(std::begin(m_part.nTuning), std::end(m_part.nTuning), m_song.m_nTuning);
        m_song.m_nCapo = m_part.nCapo;
        if (m_part.nTempo > 0) nTempo = m_part.nTempo;
    }

    void Measures()
    {
        m_song.FreeSong();
        long long nStart = 0;
        Measure* prev = nullptr;
        for (std::size_t i = 0; i < m_part.measures.size(); ++i) {
            const ReadMeasure& rm = m_part.measures[i];
            auto* m = new Measure{};
            m->nNumber = static_cast<int>(i) + 1;
            m->nBeats = rm.nBeats, m->nBeatUnit = rm.nBeatUnit;
            // Key sign from the fifths: +3 gives type 1 with count three, -2 gives type -1 with
            // count two.
            m->nKeyType = rm.nFifths > 0 ? 1 : rm.nFifths < 0 ? -1 : 0;
            m->nKeyCount = std::abs(rm.nFifths);
            const int nNominal = MeasureLength(m);
            const int nReached = std::max(rm.nLength, rm.nTravel);
            // Only a pickup (an implicit measure or the first) shrinks to what it reaches: a first
            // 4/4 measure reaching one quarter is refitted by FitTime to 1/4.
            if (nReached > 0 && nReached < nNominal && (rm.bImplicit || i == 0)) {
                FitTime(nReached, rm.nBeatUnit, *m);
                // Rounded up to the next whole value it may fill the measure after all.
                if (MeasureLength(m) >= nNominal) m->nBeats = rm.nBeats, m->nBeatUnit = rm.nBeatUnit;
                else m_report.Count(ImportIssue::kShortMeasure, m->nNumber);
            } else if (rm.nLength > nNominal) {
                // Only content longer than the time signature stretches a measure, which is
                // refitted to that length.
                FitTime(rm.nLength, rm.nBeatUnit, *m);
                m_report.Count(ImportIssue::kTimeFitted, m->nNumber);
            }
            m->pPrev = prev;
            (prev ? prev->pNext : m_song.m_pFirstMeasure) = m;
            prev = m;
            m_measures.push_back(m);
            // m_measureStart holds each measure's start in ticks from the song's start, after any
            // refit, for AbsStart.
            m_measureStart.push_back(nStart);
            nStart += MeasureLength(m);
        }
        if (!m_song.m_pFirstMeasure) m_song.AppendMeasure();
    }

    // Marks of TAB notes go to the standard staff's note of the same time and written pitch.
    void MergeTabMarks()
    {
        // Keyed by measure, start and written pitch; find takes the first standard note with that
        // key when several share it.
        std::multimap<std::tuple<int, int, int>, ReadNote*> standard;
        for (ReadNote& r : m_part.notes)
            if (!r.bTab) standard.emplace(std::make_tuple(r.nMeasure, r.nStart, r.nWritten), &r);
        for (ReadNote& r : m_part.notes) {
            if (!r.bTab) continue;
            const auto it = standard.find(std::make_tuple(r.nMeasure, r.nStart, r.nWritten));
            if (it == standard.end()) {
                if (!r.bTieStop) m_report.Count(ImportIssue::kTabUnmatched, r.nMeasure + 1);
                continue;
            }
            // Beside a note whose marks an editor suggested, the TAB's plain numbers are the same suggestion.
            ReadMarks& target = IsMarked(it->second->suggested) ? it->second->suggested : it->second->fixed;
            // Only fields the standard note leaves unset are filled, so its own marks win; the
            // TAB's suggested marks always go to suggested.
            for (auto [from, to] : {std::pair{&r.fixed, &target}, std::pair{&r.suggested, &it->second->suggested}}) {
                if (to->nString < 0) to->nString = from->nString;
                if (to->nFret < 0) to->nFret = from->nFret;
                if (to->nFinger < 0) to->nFinger = from->nFinger;
                if (to->nPosition < 0) to->nPosition = from->nPosition;
            }
            it->second->bHarmonic |= r.bHarmonic;
        }
    }

    static bool IsMarked(const ReadMarks& m) { return m.nString >= 0 || m.nFret >= 0 || m.nFinger >= 0 || m.nPosition >= 0; }

    // The song's pitch of a note: where it sounds, less the capo (playback adds it back).
    int ModelPitch(const ReadNote& r, int nCorrection) const { return r.nSounding - m_song.m_nCapo + nCorrection; }

    const ReadMarks* FretMarks(const ReadNote& r) const
    {
        // Fixed marks are preferred, and a set of marks counts only with both a string and a fret.
        if (r.fixed.nString > 0 && r.fixed.nFret >= 0) return &r.fixed;
        if (r.suggested.nString > 0 && r.suggested.nFret >= 0) return &r.suggested;
        return nullptr;
    }

    // 0, or ±12 when most string/fret marks agree with the pitches only an octave away.
    int OctaveCorrection() const
    {
        int nAgree[3] = {};  // -12, 0, +12
        int nMarked = 0;
        for (const ReadNote& r : m_part.notes) {
            // TAB notes are skipped where a standard staff exists, as Notes skips them too.
            if (r.bTab && m_part.bHasStandardStaff) continue;
            const ReadMarks* pMarks = FretMarks(r);
            // A harmonic's fret does not give its pitch, so it cannot vote.
            if (!pMarks || r.bHarmonic) continue;
            ++nMarked;
            for (int k = 0; k < 3; ++k)
                nAgree[k] += ModelPitch(r, (k - 1) * 12) == m_song.m_nTuning[pMarks->nString - 1] + pMarks->nFret;
        }
        // More than half must agree: with 10 marked notes, 2 agreeing as written and 7 once
        // lowered an octave, the result is -12; with no marked notes it is 0.
        if (nAgree[1] * 2 > nMarked) return 0;
        const int best = nAgree[0] >= nAgree[2] ? 0 : 2;
        return nAgree[best] * 2 > nMarked ? (best - 1) * 12 : 0;
    }

    long long AbsStart(const Note* n) const { return m_measureStart[n->pMeasure->nNumber - 1] + n->nStart; }
    long long AbsEnd(const Note* n) const { return AbsStart(n) + n->nDuration; }

    void Notes()
    {
        std::multimap<int, Note*> openTies;  // by pitch
        std::map<std::tuple<int, int, int>, Note*> onsets;  // by measure, start and pitch
        m_noteOf.assign(m_part.notes.size(), nullptr);
        // In time order: a later voice of the measure may hold the start of a tie an earlier one stops.
        std::vector<std::size_t> order(m_part.notes.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Stable, so notes sharing measure and start keep the file's order, which decides which
        // voice's note a double merges into.
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            const ReadNote& x = m_part.notes[a];
            const ReadNote& y = m_part.notes[b];
            return x.nMeasure != y.nMeasure ? x.nMeasure < y.nMeasure : x.nStart < y.nStart;
        });
        for (const std::size_t i : order) {
            const ReadNote& r = m_part.notes[i];
            if (r.bTab && m_part.bHasStandardStaff) continue;
            const int nMeasure = r.nMeasure + 1;
            if (r.bRounded) m_report.Count(ImportIssue::kRounded, nMeasure);
            int p = ModelPitch(r, m_nCorrection);
            if (!OnStaff(p)) {
                // The note is kept at the pitch MoveOntoStaff gives and counted.
                p = MoveOntoStaff(p);
                m_report.Count(ImportIssue::kOutOfRange, nMeasure);
            }
            Measure* m = m_measures[r.nMeasure];
            const long long nAbs = m_measureStart[r.nMeasure] + r.nStart;
            if (r.bTieStop) {
                // The held note of this pitch that ends here (rounding may leave a tick or two).
                auto it = openTies.lower_bound(p);
                while (it != openTies.end() && it->first == p && std::llabs(AbsEnd(it->second) - nAbs) > 2) ++it;
                // The match must end within two ticks of this start and the joined note must stay
                // within kMaxNoteTicks; otherwise this note is handled as a fresh onset below.
                if (it != openTies.end() && it->first == p && nAbs + r.nDuration - AbsStart(it->second) <= kMaxNoteTicks) {
                    Note* n = it->second;
                    n->nDuration = static_cast<int>(nAbs + r.nDuration - AbsStart(n));
                    m_noteOf[i] = n;
                    // A note that both stops and starts a tie keeps the chain open, now with the
                    // longer duration.
                    if (!r.bTieStart) openTies.erase(it);
                    continue;
                }
            }
            if (const auto it = onsets.find({r.nMeasure, r.nStart, p}); it != onsets.end()) {
                // Two voices sounding one string: one note, the longer, with the marks of both.
                Note* n = it->second;
                MergeDouble(r, *n);
                m_noteOf[i] = n;
                m_report.Count(ImportIssue::kDoubled, nMeasure);
                if (r.bTieStart) openTies.emplace(p, n);
                continue;
            }
            auto* n = new Note{};
            n->nPitch = p;
            n->nStart = r.nStart;
            n->nDuration = r.nDuration;
            n->nReserved = 0;
            Marks(r, *n);
            onsets.emplace(std::make_tuple(r.nMeasure, r.nStart, p), n);
            // The file's spelling is kept only while capo and correction move the natural by whole
            // octaves; -1 leaves the row to the speller.
            m_spelling[n] = r.nNaturalSounding >= 0 && m_song.m_nCapo % 12 == 0
                                ? RowOfNatural(r.nNaturalSounding - m_song.m_nCapo + m_nCorrection)
                                : -1;
            AppendNote(m, n);
            m_noteOf[i] = n;
            ++m_report.nNotes;
            if (r.bTieStart) openTies.emplace(p, n);
        }
    }

    void Marks(const ReadNote& r, Note& n)
    {
        if (r.bStaccato) n.chStaccato = 1;
        // Harmonic runs before FixedMarks, which reads nHarmonic to decide whether a finger
        // belongs to a stopped note.
        if (r.bHarmonic) Harmonic(r, n);
        if (m_bFingering) FixedMarks(r, n);
    }

    void MergeDouble(const ReadNote& r, Note& n)
    {
        n.nDuration = std::max(n.nDuration, r.nDuration);
        Note other{};
        other.nPitch = n.nPitch;
        // The second voice's marks are worked out on a scratch note of the same pitch and copied
        // only into fields still negative, so the first voice's marks win.
        Marks(r, other);
        for (auto field : {&Note::nUserString, &Note::nUserFinger, &Note::nPosition, &Note::nHarmonic})
            if (n.*field < 0) n.*field = other.*field;
        if (n.chStaccato < 0) n.chStaccato = other.chStaccato;
    }

    void Harmonic(const ReadNote& r, Note& n)
    {
        int nNode = -1;
        for (const ReadMarks* pMarks : {&r.fixed, &r.suggested}) {
            if (nNode < 0 && IsNode(pMarks->nFret)) nNode = pMarks->nFret;
            // Fixed marks are looked at before suggested ones, each first as a fret that is a
            // node, then as the node the pitch lies above the marked string.
            if (nNode < 0 && pMarks->nString > 0 && IsNode(n.nPitch - m_song.m_nTuning[pMarks->nString - 1]))
                nNode = n.nPitch - m_song.m_nTuning[pMarks->nString - 1];
        }
        // With no usable mark, any string whose open pitch lies a node below the note gives that
        // node, trying 12 first.
        for (int node : kHarmonicNodes)
            for (int s = 0; s < 6 && nNode < 0; ++s)
                if (n.nPitch - m_song.m_nTuning[s] == node) nNode = node;
        if (nNode < 0) {
            m_report.Count(ImportIssue::kHarmonicDropped, r.nMeasure + 1);
            return;
        }
        // A fixed finger on a harmonic is the harmonic's finger choice, not a stopped note's.
        const int nChoice = m_bFingering && r.fixed.nFinger >= 0 ? r.fixed.nFinger + 1 : 0;
        // The finger is stored plus one so that 0 means none: finger 2 on the 7th-fret node gives
        // 3 * 100 + 7 = 307.
        n.nHarmonic = nChoice * 100 + nNode;
    }

    void FixedMarks(const ReadNote& r, Note& n)
    {
        n.nPosition = r.fixed.nPosition;
        const int s = r.fixed.nString;
        if (s > 0) {
            const int nFret = n.nPitch - m_song.m_nTuning[s - 1];
            // The string is kept only when the note lies 0..19 frets above it; otherwise the mark
            // is counted as dropped.
            if (nFret >= 0 && nFret <= 19) n.nUserString = s;
            else m_report.Count(ImportIssue::kMarkDropped, r.nMeasure + 1);
        }
        if (r.fixed.nFinger >= 0 && n.nHarmonic < 0) {
            const int* t = m_song.m_nTuning;
            const bool bOpen = std::find(t, t + 6, n.nPitch) != t + 6;
            // A 0 finger is kept only on a pitch that some open string sounds.
            if (r.fixed.nFinger > 0 || bOpen) n.nUserFinger = r.fixed.nFinger;
            else m_report.Count(ImportIssue::kMarkDropped, r.nMeasure + 1);
        }
    }

    void SpellMeasure(Measure* m)
    {
        std::vector<Note*> notes;
        for (Note* n = m->pFirstNote; n; n = n->pNext) notes.push_back(n);
        if (notes.empty()) return;
        // The order the editor leaves a measure in, which the pitch rule walks.
        std::stable_sort(notes.begin(), notes.end(), [](const Note* a, const Note* b) {
            return a->nStart != b->nStart ? a->nStart < b->nStart : a->nPitch < b->nPitch;
        });
        m->pFirstNote = m->pLastNote = nullptr;
        MeasureSpeller speller(m->nKeyType, m->nKeyCount);
        for (Note* n : notes) {
            AppendNote(m, n);
            if (!speller.Spell(n->nPitch, m_spelling[n], n->nStaffY, n->nAccidental))
                m_report.Count(ImportIssue::kSpelling, m->nNumber);
        }
    }

    void Links()
    {
        auto startOf = [this](const Note* n) { return AbsStart(n); };
        GroupLinker linkers[2] = {GroupLinker(&Note::chSlurGroup, startOf), GroupLinker(&Note::chSlideGroup, startOf)};
        const ImportIssue kDropped[2] = {ImportIssue::kSlurDropped, ImportIssue::kSlideDropped};
        // By (kind, number): the start waiting for its stop, and stops read before their start (a
        // later voice of the measure may hold the start).
        std::map<std::pair<int, std::string>, std::size_t> open;
        std::map<std::pair<int, std::string>, std::vector<std::size_t>> early;
        for (std::size_t i = 0; i < m_part.notes.size(); ++i) {
            if (!m_noteOf[i]) continue;
            for (const ReadLinkEnd& e : m_part.notes[i].links) {
                const auto key = std::make_pair(e.nKind, e.strNumber);
                if (e.bStart) {
                    auto& stops = early[key];
                    const auto touching = std::find_if(stops.begin(), stops.end(), [&](std::size_t j) {
                        // An early stop pairs with this start only when its note begins where this
                        // note ends.
                        return AbsStart(m_noteOf[j]) == AbsEnd(m_noteOf[i]);
                    });
                    if (touching == stops.end()) {
                        // A later start with the same kind and number replaces one still open.
                        open[key] = i;
                    } else {
                        if (!LinkSpan(linkers[e.nKind], i, *touching))
                            m_report.Count(kDropped[e.nKind], m_part.notes[i].nMeasure + 1);
                        stops.erase(touching);
                    }
                    continue;
                }
                const auto it = open.find(key);
                if (it == open.end()) {
                    early[key].push_back(i);
                    continue;
                }
                const std::size_t from = it->second;
                open.erase(it);
                if (!LinkSpan(linkers[e.nKind], from, i))
                    m_report.Count(kDropped[e.nKind], m_part.notes[from].nMeasure + 1);
            }
        }
        // Notes left out of their group have no measure known here, so they are counted against
        // measure 1.
        for (int k = 0; k < 2; ++k)
            for (int n = linkers[k].Assign(); n > 0; --n) m_report.Count(kDropped[k], 1);
    }

    // Links the notes from the start to the end of a slur or slide: directly when they touch,
    // else through the notes of the starting note's voice in between. False when a pair does not touch.
    bool LinkSpan(GroupLinker& linker, std::size_t from, std::size_t to)
    {
        Note* a = m_noteOf[from];
        Note* b = m_noteOf[to];
        // Both ends may be one note when a tie merged them.
        if (a == b) return true;
        std::vector<Note*> chain{a};
        if (AbsEnd(a) != AbsStart(b)) {
            const ReadNote& ra = m_part.notes[from];
            // Notes between the two in file order, of the start's voice and staff and not chord
            // followers, fill the chain, and a repeat of the last one (a tied note read twice) is
            // skipped. Three quarters at 0, Q and 2Q slurred from the first to the last link 0 to
            // Q and Q to 2Q.
            for (std::size_t j = from + 1; j < to; ++j) {
                const ReadNote& r = m_part.notes[j];
                Note* n = m_noteOf[j];
                if (n && !r.bChordFollower && r.strVoice == ra.strVoice && r.nStaff == ra.nStaff && n != chain.back())
                    chain.push_back(n);
            }
        }
        if (chain.back() != b) chain.push_back(b);
        bool bAll = true;
        for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
            Note* x = chain[k];
            Note* y = chain[k + 1];
            // A pair links only when it touches in time and stays within one measure or the next,
            // the reach of a group value; a failing pair makes the result false, but the other
            // pairs still link.
            const bool bTouch = AbsEnd(x) == AbsStart(y) && (y->pMeasure == x->pMeasure || y->pMeasure == x->pMeasure->pNext);
            if (bTouch) linker.Link(x, y);
            bAll &= bTouch;
        }
        return bAll;
    }

    ReadPart& m_part;
    bool m_bFingering;
    CSong& m_song;
    ImportReport& m_report;
    std::vector<Measure*> m_measures;
    std::vector<long long> m_measureStart;
    std::vector<Note*> m_noteOf;  // the song's note of each read note
    std::map<Note*, int> m_spelling;  // the row the file's spelling asks for, -1 none
    int m_nCorrection = 0;
};

}  // namespace

bool BuildSong(ReadPart& part, bool bFingering, CSong& song, int& nTempo, ImportReport& report, std::string& error)
{
    return Builder(part, bFingering, song, report).Build(nTempo, error);
}

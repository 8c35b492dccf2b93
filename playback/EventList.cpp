// The playback event list: note-ons and note-offs with their fingering, harmonics and slides
// expanded into what sounds and what the display shows.
#include "playback/EventList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "song/Song.h"
#include "fingering/Fretboard.h"
#include "song/LinkState.h"

namespace {

constexpr int kHarmonicTouchTicks = 8;  // the finger rests on the node this long
constexpr std::uint32_t kSlideStepOrdinal = static_cast<std::uint32_t>(-100000);
constexpr int kMaxHarmonicNeighbours = 5;
constexpr int kHighestCapo = 12;         // the capo command offers frets 1 to 12
constexpr std::int64_t kMaxSlide = 127;  // semitones: no slide leaves the MIDI keys

// A song file or text may hold any value in a field: sums are made wide and kept within range.
std::int32_t Saturate(std::int64_t v)
{
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, Limits::min(), Limits::max()));
}

// Wraps rather than overflows for ordinals a file left unrenumbered; only the display reads them.
std::int32_t SlideStepOrdinal(int nOrdinal, int m)
{
    const std::uint32_t nWrapped = kSlideStepOrdinal * static_cast<std::uint32_t>(nOrdinal);
    return static_cast<std::int32_t>(nWrapped - static_cast<std::uint32_t>(m));
}

class EventBuilder {
public:
    explicit EventBuilder(const CSong* pSong) : m_nCapo(std::clamp(pSong->m_nCapo, 0, kHighestCapo)) {}

    void AddNote(const Note* n, std::int64_t base, int nMeasureMark);
    PlayEvent* Finish();

private:
    PlayEvent& Add(const Note* n, std::int64_t nTime, int nKind);
    std::int32_t WithCapo(std::int64_t v) const { return Saturate(v + m_nCapo); }
    int HarmonicFinger(const Note* n);
    // The next note of the same slide group, in this measure or the next one.
    static const Note* SlideTarget(const Note* n);
    void AddNoteOff(const Note* n, std::int64_t nOn, const PlayEvent& on);

    int m_nCapo;
    std::vector<PlayEvent*> m_events;
    // The last harmonic handled, so a chord of harmonics at one node shares its finger.
    const Measure* m_pLastHarmonicMeasure = nullptr;
    int m_nLastHarmonicStart = -1;
    int m_nLastHarmonicFret = -1;
    int m_nLastHarmonicFinger = -1;
};

PlayEvent& EventBuilder::Add(const Note* n, std::int64_t nTime, int nKind)
{
    auto* e = new PlayEvent{};
    e->nOrdinal = n->nOrdinal;
    e->nTime = Saturate(nTime);
    e->nPosition = WithCapo(n->nPosition);
    // A hand position off the fingerboard lays no barre.
    const bool bOnBoard = n->nPosition >= 1 && n->nPosition <= Fingering::kMaxFret;
    e->nBarreExtent = bOnBoard ? n->nBarreExtent : -1;
    e->nString = n->nString;
    e->nKind = nKind;
    e->nHalfSpeed = n->nHalfSpeed;
    e->nHarmonicPhase = -1;
    m_events.push_back(e);
    return *e;
}

int EventBuilder::HarmonicFinger(const Note* n)
{
    const int nNode = n->nHarmonic % 100;
    if (m_pLastHarmonicMeasure == n->pMeasure && m_nLastHarmonicStart == n->nStart && m_nLastHarmonicFret == nNode)
        return m_nLastHarmonicFinger;
    Fingering::ChordSet others;
    const int count = std::min(Fingering::CollectSimultaneous(n, Fingering::kAny, false, others), kMaxHarmonicNeighbours);
    if (count > 0) {
        Fingering::PositionCandidate shape[kMaxHarmonicNeighbours + 1];
        for (int i = 0; i < count; ++i) shape[i] = others.items[i].positions[0];
        for (int f = 4; f >= 1; --f) {
            const bool bUsed = std::any_of(shape, shape + count, [f](const auto& p) { return p.nFinger == f; });
            if (bUsed) continue;
            shape[count] = {f, nNode, n->nString};
            if (Fingering::CheckHandShape(shape, count + 1, false) == 0) return f;
        }
    }
    return 4;
}

const Note* EventBuilder::SlideTarget(const Note* n)
{
    for (const Note* t = n->pNext; t; t = t->pNext)
        if (t->nSlideKey == n->nSlideKey) return t;
    if (const Measure* next = n->pMeasure->pNext)
        for (const Note* t = next->pFirstNote; t; t = t->pNext)
            if (t->nSlideKey == n->nSlideKey) return t;
    return nullptr;
}

void EventBuilder::AddNoteOff(const Note* n, std::int64_t nOn, const PlayEvent& on)
{
    // A negative length (only a damaged song has one) ends the note where it starts.
    const std::int64_t nDuration = std::max(n->nDuration, 0);
    const std::int64_t nEnd = nOn + nDuration;
    auto plainOff = [&] {
        const std::int64_t nEarly = n->chStaccato == 1 ? std::max<std::int64_t>(1, nDuration / 3) : 0;
        PlayEvent& off = Add(n, std::max(nOn, nEnd - nEarly), kEventOff);
        off.nPitch = on.nPitch;
        off.nFinger = on.nFinger;
        off.nFret = on.nFret;
    };
    const Note* t = n->nSlideKey != -1 ? SlideTarget(n) : nullptr;
    const std::int64_t d = t ? std::abs(std::int64_t{t->nPitch} - n->nPitch) : 0;
    // A slide to the same pitch has no steps; its note ends as an unslid one would.
    if (!t || d == 0 || d > kMaxSlide || d - 1 >= nDuration) {
        plainOff();
        return;
    }
    const std::int64_t s = (d - 1) * 2 <= nDuration / 2 ? 2 : 1;
    PlayEvent& off = Add(n, nEnd - (d - 1) * s, kEventOff);
    off.nPitch = on.nPitch;
    off.nFinger = on.nFinger;
    off.nFret = on.nFret;
    const int dir = t->nPitch > n->nPitch ? 1 : -1;
    for (int m = 0; m <= d - 2; ++m) {
        const int nStep = (m + 1) * dir;
        for (const auto& [nTime, nKind] : {std::pair{nEnd - s * (d - 1 - m), kEventSoftOn},
                                           std::pair{nEnd - s * (d - 2 - m), kEventOff}}) {
            PlayEvent& e = Add(n, nTime, nKind);
            e.nOrdinal = SlideStepOrdinal(n->nOrdinal, m);
            e.nPitch = WithCapo(std::int64_t{n->nPitch} + nStep);
            e.nFret = WithCapo(std::int64_t{n->nFret} + nStep);
            e.nFinger = n->nFinger;
        }
    }
}

void EventBuilder::AddNote(const Note* n, std::int64_t base, int nMeasureMark)
{
    const bool bHarmonic = n->nHarmonic != -1;
    const bool bSoft = bHarmonic || LinkState(n, LinkKind::Slur) == LinkStateValue::Continuation ||
                       LinkState(n, LinkKind::Slide) == LinkStateValue::SlideContinuation;
    // A start before the measure (only a damaged song has one) is its downbeat: a track cannot go back.
    const std::int64_t nOn = base + std::max(n->nStart, 0);
    PlayEvent& a = Add(n, nOn, bSoft ? kEventSoftOn : kEventOn);
    a.nMeasureMark = nMeasureMark;
    if (!bHarmonic) {
        a.nPitch = WithCapo(n->nPitch);
        a.nFret = WithCapo(n->nFret);
        a.nFinger = n->nFinger;
        AddNoteOff(n, nOn, a);
        return;
    }
    const int nNode = n->nHarmonic % 100;
    a.nPitch = WithCapo(n->nHarmonicPitch);
    a.nHarmonicPhase = 1;
    a.nFret = nNode + m_nCapo;
    a.nFinger = n->nHarmonic >= 100 ? n->nHarmonic / 100 - 1 : HarmonicFinger(n);
    m_pLastHarmonicMeasure = n->pMeasure;
    m_nLastHarmonicStart = n->nStart;
    m_nLastHarmonicFret = nNode;
    m_nLastHarmonicFinger = a.nFinger;

    // The finger leaves the node after a moment; the display then shows the open string.
    const std::int64_t nTouchEnd = nOn + kHarmonicTouchTicks;
    PlayEvent& b = Add(n, nTouchEnd, kEventOff);
    b.nPitch = a.nPitch;
    b.nFret = a.nFret;
    b.nFinger = a.nFinger;
    b.nHarmonicPhase = 2;
    b.nHalfSpeed = -1;
    PlayEvent& c = Add(n, nTouchEnd, kEventOn);
    c.nPitch = a.nPitch;
    c.nFret = m_nCapo;
    c.nFinger = 0;
    c.nHarmonicPhase = 2;
    c.nHalfSpeed = -1;
    PlayEvent& d = Add(n, nOn + std::max(n->nDuration, 0), kEventOff);
    d.nPitch = a.nPitch;
    d.nFret = m_nCapo;
    d.nFinger = 0;
    d.nHarmonicPhase = 1;
}

PlayEvent* EventBuilder::Finish()
{
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const PlayEvent* x, const PlayEvent* y) { return x->nTime < y->nTime; });
    PlayEvent* prev = nullptr;
    for (PlayEvent* e : m_events) {
        e->pPrev = prev;
        e->pNext = nullptr;
        if (prev) prev->pNext = e;
        prev = e;
    }
    return m_events.empty() ? nullptr : m_events.front();
}

}  // namespace

PlayEvent* BuildEventList(CSong* pSong)
{
    EventBuilder builder(pSong);
    std::int64_t base = 0;
    for (const Measure* m = pSong->m_pFirstMeasure; m; m = m->pNext) {
        for (const Note* n = m->pFirstNote; n; n = n->pNext)
            builder.AddNote(n, base, n == m->pFirstNote ? m->nNumber : 0);
        base += MeasureLength(m);
    }
    return builder.Finish();
}

void FreeEventList(PlayEvent* pFirst)
{
    while (pFirst) {
        PlayEvent* next = pFirst->pNext;
        delete pFirst;
        pFirst = next;
    }
}

int MeasureStartTick(const CSong* pSong, int n)
{
    std::int64_t t = 0;
    for (const Measure* m = pSong->m_pFirstMeasure; m && m->nNumber < n; m = m->pNext) t += MeasureLength(m);
    return Saturate(t);
}

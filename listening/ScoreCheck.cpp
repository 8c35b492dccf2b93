// The score-informed check: at each expected onset, whether the expected notes sound, what sounds
// instead, what sounds besides, and how early or late.
#include "listening/ScoreCheck.h"

#include <algorithm>
#include <cmath>

#include "listening/Onsets.h"
#include "listening/Pitches.h"
#include "listening/WavFile.h"

namespace {

constexpr double kChordSpreadMs = 5;     // notes this close together are one onset
constexpr double kSearchMs = 150;        // how early or late a played note is still that note
constexpr double kMinSearchMs = 40;
constexpr int kMaxHeard = 8;             // six strings and room for what is wrongly added
constexpr float kLeftOverRight = 0.35f;
constexpr float kLowerStrongFraction = 0.5f;  // an unexpected lower note this strong was played
constexpr float kExtraFraction = 0.35f;  // between onsets, weaker series are taken for ringing strings
constexpr float kQuietFraction = 0.06f;  // a sound this much quieter than the recent ones is none
constexpr float kLevelDecay = 0.9f;      // per onset: how fast the recent level forgets a loud one
constexpr int kMaxWrongDistance = 12;    // semitones: a note farther off is an extra, not a substitute

struct Group {
    std::size_t nFirst, nEnd;  // the notes, by index into the sorted expected notes
    double dMs;                // expected onset on the recording's clock
    double dFromMs, dToMs;     // where its onset is sought
};

}  // namespace

struct ScoreChecker::Impl {
    Impl(std::vector<ExpectedNote> notesIn, int nSampleRate, double dLatencyMs)
        : notes(std::move(notesIn)), nRate(nSampleRate), onsets(nSampleRate), pitches(nSampleRate)
    {
        std::stable_sort(notes.begin(), notes.end(), [](const ExpectedNote& a, const ExpectedNote& b) { return a.dOnsetMs < b.dOnsetMs; });
        for (std::size_t i = 0; i < notes.size();) {
            std::size_t j = i + 1;
            while (j < notes.size() && notes[j].dOnsetMs - notes[i].dOnsetMs <= kChordSpreadMs) ++j;
            groups.push_back({i, j, notes[i].dOnsetMs + dLatencyMs, 0, 0});
            i = j;
        }
        for (const ExpectedNote& n : notes) dEndMs = std::max(dEndMs, n.dOnsetMs + n.dDurationMs + dLatencyMs + kSearchMs);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const double before = g > 0 ? (groups[g].dMs - groups[g - 1].dMs) / 2 : kSearchMs;
            const double after = g + 1 < groups.size() ? (groups[g + 1].dMs - groups[g].dMs) / 2 : kSearchMs;
            groups[g].dFromMs = groups[g].dMs - std::clamp(before, kMinSearchMs, kSearchMs);
            groups[g].dToMs = groups[g].dMs + std::clamp(after, kMinSearchMs, kSearchMs);
        }
    }

    double HeardMs() const { return audio.size() * 1000.0 / nRate; }
    // The onset of group g once it can be told, or the expected time when none will come.
    bool Ready(const Group& g, double& dOnsetMs, bool& bHeard) const;
    void Judge(const Group& g, double dOnsetMs, bool bHeard, CheckResult& result, const VerdictFn& onVerdict);
    void Extras(double dFromMs, double dToMs, CheckResult& result);

    std::vector<ExpectedNote> notes;
    int nRate;
    std::vector<Group> groups;
    std::size_t nNext = 0;
    double dExtrasFromMs = 0;
    double dEndMs = 0;  // past the last expected note: what sounds later is not listened to
    std::vector<float> audio;
    OnsetTrack onsets;
    PitchEstimator pitches;
    float fLevel = 0;  // the recent loudness of new sounds
    bool bFinished = false;
};

bool ScoreChecker::Impl::Ready(const Group& g, double& dOnsetMs, bool& bHeard) const
{
    const double dConfirmed = bFinished ? 1e300 : onsets.ConfirmedMs();
    const double dHeard = bFinished ? 1e300 : HeardMs();
    if (const auto t = onsets.FirstOnset(g.dFromMs, std::min(g.dToMs, dConfirmed))) {
        dOnsetMs = *t;
        bHeard = true;
        return dHeard >= *t + pitches.AfterOnsetMs();
    }
    dOnsetMs = g.dMs;
    bHeard = false;
    return dConfirmed >= g.dToMs && dHeard >= g.dMs + pitches.AfterOnsetMs();
}

void ScoreChecker::Impl::Judge(const Group& g, double dOnsetMs, bool bHeard, CheckResult& result, const VerdictFn& onVerdict)
{
    pitches.Analyse(audio, dOnsetMs);
    std::vector<int> expected;
    for (std::size_t i = g.nFirst; i < g.nEnd; ++i) expected.push_back(notes[i].nPitch);
    std::vector<HeardPitch> heard = pitches.Heard(kMaxHeard, kQuietFraction * fLevel, expected);
    if (!heard.empty()) fLevel = std::max(pitches.Strongest(), fLevel * kLevelDecay);
    std::vector<bool> used(heard.size(), false);
    std::vector<NoteVerdict> out;
    for (std::size_t i = g.nFirst; i < g.nEnd; ++i) out.push_back({notes[i], Verdict::missing, -1, 0, HeardMs()});
    auto find = [&](int p) {
        for (std::size_t k = 0; k < heard.size(); ++k)
            if (!used[k] && heard[k].nPitch == p) return static_cast<int>(k);
        return -1;
    };
    for (NoteVerdict& v : out)
        if (const int k = find(v.note.nPitch); k >= 0) {
            used[k] = true;
            v.verdict = Verdict::right;
        }
    // A quiet note of a chord that the search stopped short of.
    if (!heard.empty())
        for (NoteVerdict& v : out)
            if (v.verdict == Verdict::missing && pitches.LeftOver(v.note.nPitch) >= kLeftOverRight)
                v.verdict = Verdict::right;
    // An expected note heard only as a partial of an unexpected lower one: the lower one was played.
    for (NoteVerdict& v : out) {
        if (v.verdict != Verdict::right) continue;
        for (std::size_t k = 0; k < heard.size(); ++k) {
            const int d = v.note.nPitch - heard[k].nPitch;
            if (!used[k] && (d == 12 || d == 19 || d == 24) && heard[k].fSalience >= kLowerStrongFraction &&
                std::none_of(out.begin(), out.end(), [&](const NoteVerdict& o) { return o.note.nPitch == heard[k].nPitch; })) {
                used[k] = true;
                v.verdict = Verdict::wrong;
                v.nHeardPitch = heard[k].nPitch;
                break;
            }
        }
    }
    // What sounds instead: the nearest pitch heard that no expected note explains. Without an
    // onset nothing was played there, whatever still rings.
    for (NoteVerdict& v : out) {
        if (v.verdict != Verdict::missing || !bHeard) continue;
        int nBest = -1;
        for (std::size_t k = 0; k < heard.size(); ++k) {
            const int d = std::abs(heard[k].nPitch - v.note.nPitch);
            if (!used[k] && d <= kMaxWrongDistance && (nBest < 0 || d < std::abs(heard[nBest].nPitch - v.note.nPitch)))
                nBest = static_cast<int>(k);
        }
        if (nBest >= 0) {
            used[nBest] = true;
            v.verdict = Verdict::wrong;
            v.nHeardPitch = heard[nBest].nPitch;
        }
    }
    const bool bAnyHeard = std::any_of(out.begin(), out.end(), [](const NoteVerdict& v) { return v.verdict != Verdict::missing; });
    for (NoteVerdict& v : out) {
        if (bHeard && v.verdict != Verdict::missing) v.dOffsetMs = dOnsetMs - g.dMs;
        result.verdicts.push_back(v);
        if (onVerdict) onVerdict(v);
    }
    for (std::size_t k = 0; k < heard.size(); ++k)
        if (!used[k] && bAnyHeard) result.extras.push_back({dOnsetMs, heard[k].nPitch});
}

void ScoreChecker::Impl::Extras(double dFromMs, double dToMs, CheckResult& result)
{
    // Onsets between the expected ones: whatever sounds there was not asked for.
    for (double t : onsets.Onsets(dFromMs, dToMs)) {
        pitches.Analyse(audio, t);
        for (const HeardPitch& h : pitches.Heard(kMaxHeard, kQuietFraction * fLevel, {}))
            if (h.fSalience >= kExtraFraction) result.extras.push_back({t, h.nPitch});
    }
}

ScoreChecker::ScoreChecker(std::vector<ExpectedNote> notes, int nSampleRate, double dLatencyMs)
    : m_pImpl(std::make_unique<Impl>(std::move(notes), nSampleRate, dLatencyMs))
{
}

ScoreChecker::~ScoreChecker() = default;

void ScoreChecker::Feed(const float* pSamples, std::size_t nCount)
{
    Impl& s = *m_pImpl;
    s.audio.insert(s.audio.end(), pSamples, pSamples + nCount);
    s.onsets.Update(s.audio);
    while (s.nNext < s.groups.size()) {
        const Group& g = s.groups[s.nNext];
        double dOnsetMs;
        bool bHeard;
        if (!s.Ready(g, dOnsetMs, bHeard)) break;
        // Judging the extras first keeps the level the way the recording went.
        s.Extras(s.dExtrasFromMs, g.dFromMs, m_result);
        s.Judge(g, dOnsetMs, bHeard, m_result, m_onVerdict);
        s.dExtrasFromMs = g.dToMs;
        ++s.nNext;
    }
}

void ScoreChecker::Finish()
{
    m_pImpl->bFinished = true;
    Feed(nullptr, 0);
    const double dEndMs = std::min(m_pImpl->HeardMs(), m_pImpl->dEndMs);
    m_pImpl->Extras(m_pImpl->dExtrasFromMs, dEndMs, m_result);
    m_pImpl->dExtrasFromMs = std::max(m_pImpl->dExtrasFromMs, dEndMs);
}

CheckSummary CheckResult::Summary() const
{
    CheckSummary s;
    double dSum = 0;
    int nTimed = 0;
    for (const NoteVerdict& v : verdicts) {
        if (v.verdict == Verdict::right) ++s.nRight;
        if (v.verdict == Verdict::wrong) ++s.nWrong;
        if (v.verdict == Verdict::missing) ++s.nMissing;
        if (v.verdict != Verdict::missing) {
            dSum += v.dOffsetMs;
            ++nTimed;
        }
    }
    s.nExtra = static_cast<int>(extras.size());
    s.dMeanOffsetMs = nTimed > 0 ? dSum / nTimed : 0;
    return s;
}

CheckResult CheckRecording(const std::vector<ExpectedNote>& notes, const AudioClip& clip, double dLatencyMs)
{
    ScoreChecker checker(notes, clip.nSampleRate, dLatencyMs);
    constexpr std::size_t kBlock = 4096;
    for (std::size_t i = 0; i < clip.samples.size(); i += kBlock)
        checker.Feed(clip.samples.data() + i, std::min(kBlock, clip.samples.size() - i));
    checker.Finish();
    return checker.Result();
}

#pragma once
// The score-informed check: at each expected onset, whether the expected notes sound, what sounds
// instead, what sounds besides, and how early or late.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "listening/ExpectedNotes.h"

struct AudioClip;

enum class Verdict { right, wrong, missing };

struct NoteVerdict {
    ExpectedNote note;
    Verdict verdict;
    int nHeardPitch;    // wrong: the pitch heard instead; else -1
    double dOffsetMs;   // onset heard minus onset expected; 0 when no onset was heard
    double dDecidedMs;  // how much of the recording had been heard when the verdict was given
};

struct ExtraNote {
    double dMs;
    int nPitch;
};

struct CheckSummary {
    int nRight = 0, nWrong = 0, nMissing = 0, nExtra = 0;
    double dMeanOffsetMs = 0;  // over the notes heard (right or wrong)
};

struct CheckResult {
    std::vector<NoteVerdict> verdicts;  // in the expected notes' order of onset
    std::vector<ExtraNote> extras;
    CheckSummary Summary() const;
};

// Checks a recording as it arrives: Feed hands over samples (from the live input's thread or a
// file), and every expected onset whose stretch of sound is complete gets its verdicts at once.
class ScoreChecker {
public:
    using VerdictFn = std::function<void(const NoteVerdict&)>;
    // dLatencyMs: how much later than the score a sound reaches the recording (the input's delay).
    ScoreChecker(std::vector<ExpectedNote> notes, int nSampleRate, double dLatencyMs = 0);
    ~ScoreChecker();
    ScoreChecker(const ScoreChecker&) = delete;
    ScoreChecker& operator=(const ScoreChecker&) = delete;

    void SetOnVerdict(VerdictFn fn) { m_onVerdict = std::move(fn); }
    void Feed(const float* pSamples, std::size_t nCount);
    // The recording has ended: the onsets still open are judged on what there is.
    void Finish();
    const CheckResult& Result() const { return m_result; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    CheckResult m_result;
    VerdictFn m_onVerdict;
};

// The whole check of a finished recording.
CheckResult CheckRecording(const std::vector<ExpectedNote>& notes, const AudioClip& clip, double dLatencyMs = 0);

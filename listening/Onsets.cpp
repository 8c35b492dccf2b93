// Where notes begin: the rise of the spectrum from one short frame to the next.
#include "listening/Onsets.h"

#include <algorithm>
#include <cmath>

namespace {

// The frame is the power of two that holds 23 ms. At 44100 Hz that is 1014.3 samples, so 1024,
// with a hop of 128.
constexpr double kFrameMs = 23;
constexpr int kHopsPerFrame = 8;
// With 1024 points at 44100 Hz, bins are 43.07 Hz wide. The low bin is 60/43.07, rounded down to
// 1, and the high bin is 139.
constexpr double kLowHz = 60, kHighHz = 6000;
constexpr int kPeakHalfWidth = 3;          // frames: a peak is the largest of its neighbours
constexpr int kMedianFramesBack = 64;      // the local level a peak must rise above
constexpr int kMaxFramesBack = 700;        // the recent loudest peak, against which weak ones are small
constexpr float kMedianFactor = 1.5f;
constexpr float kMaxFraction = 0.08f;
constexpr float kFloor = 0.5f;             // flux of noise-only frames stays below this

}  // namespace

OnsetTrack::OnsetTrack(int nSampleRate)
    : m_nSampleRate(nSampleRate), m_nFrame(Spectrum::SizeFor(nSampleRate * kFrameMs / 1000, 256)),
      m_nHop(m_nFrame / kHopsPerFrame), m_spectrum(m_nFrame)
{
    m_nLowBin = static_cast<int>(kLowHz * m_nFrame / nSampleRate);
    m_nHighBin = std::min(m_nFrame / 2, static_cast<int>(kHighHz * m_nFrame / nSampleRate));
}

void OnsetTrack::Update(const std::vector<float>& audio)
{
    // Frame i covers samples i*hop - frame up to i*hop. Early frames reach back before the
    // recording and count those samples as silence. Each call picks up after the last frame
    // stored.
    const long nAvail = static_cast<long>(audio.size());
    // Frame i ends at sample i * hop.
    while (static_cast<long>(m_flux.size() + 1) * m_nHop <= nAvail) {
        const long nEnd = static_cast<long>(m_flux.size()) * m_nHop;
        const std::vector<float>& mags = m_spectrum.Magnitudes(audio.data(), nEnd - m_nFrame, m_nFrame, nAvail);
        // A Hann-windowed sine of amplitude A peaks near A*N/4, so 4/N brings magnitudes back to
        // amplitude.
        const float fScale = 4.0f / m_nFrame;
        std::vector<float> logs(static_cast<std::size_t>(m_nHighBin - m_nLowBin));
        float flux = 0;
        for (int b = m_nLowBin; b < m_nHighBin; ++b) {
            const float v = std::log1p(1000.0f * mags[b] * fScale);
            logs[b - m_nLowBin] = v;
            // Only rises count. The first frame has no previous spectrum, so its flux is 0.
            if (!m_prevLog.empty()) flux += std::max(0.0f, v - m_prevLog[b - m_nLowBin]);
        }
        m_prevLog = std::move(logs);
        m_flux.push_back(flux);
    }
}

// Frames after this one lack the kPeakHalfWidth later frames that IsOnset needs.
double OnsetTrack::ConfirmedMs() const
{
    return OnsetMsOfFrame(static_cast<int>(m_flux.size()) - 1 - kPeakHalfWidth);
}

double OnsetTrack::OnsetMsOfFrame(int i) const
{
    // The flux peaks when the attack reaches the middle of the window.
    return (static_cast<double>(i) * m_nHop - m_nFrame / 2.0) * 1000.0 / m_nSampleRate;
}

int OnsetTrack::FrameAtOrAfter(double ms) const
{
    // This inverts OnsetMsOfFrame, rounding up. It is never below 1, because frame 0 has nothing
    // to rise from. 0 ms gives ceil(512/128) = 4.
    return std::max(1, static_cast<int>(std::ceil((ms * m_nSampleRate / 1000.0 + m_nFrame / 2.0) / m_nHop)));
}

bool OnsetTrack::IsOnset(int i) const
{
    const int n = static_cast<int>(m_flux.size());
    if (i < 1 || i + kPeakHalfWidth >= n) return false;
    const float v = m_flux[i];
    // An equal earlier frame wins, so a flat top yields only its first frame.
    for (int k = i - kPeakHalfWidth; k <= i + kPeakHalfWidth; ++k)
        if (k >= 0 && (m_flux[k] > v || (k < i && m_flux[k] == v))) return false;
    const int from = std::max(0, i - kMedianFramesBack);
    std::vector<float> around(m_flux.begin() + from, m_flux.begin() + i + 1);
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    const float fMedian = around[around.size() / 2];
    const float fRecentMax = *std::max_element(m_flux.begin() + std::max(0, i - kMaxFramesBack), m_flux.begin() + i + 1);
    // With a median of 1 and a recent maximum of 20, the flux must exceed 1.5 + 1.6 = 3.1.
    return v > kFloor && v > kMedianFactor * fMedian + kMaxFraction * fRecentMax;
}

std::optional<double> OnsetTrack::FirstOnset(double fromMs, double toMs) const
{
    const int nLast = std::min(static_cast<int>(m_flux.size()) - 1, FrameAtOrAfter(toMs));
    // FrameAtOrAfter(toMs) can lie past toMs, so each frame's time is checked again.
    for (int i = FrameAtOrAfter(fromMs); i <= nLast; ++i)
        if (OnsetMsOfFrame(i) <= toMs && IsOnset(i)) return OnsetMsOfFrame(i);
    return std::nullopt;
}

std::vector<double> OnsetTrack::Onsets(double fromMs, double toMs) const
{
    std::vector<double> found;
    const int nLast = std::min(static_cast<int>(m_flux.size()) - 1, FrameAtOrAfter(toMs));
    // Same scan as FirstOnset, but it collects every onset instead of stopping at the first.
    for (int i = FrameAtOrAfter(fromMs); i <= nLast; ++i)
        if (OnsetMsOfFrame(i) <= toMs && IsOnset(i)) found.push_back(OnsetMsOfFrame(i));
    return found;
}

// Which pitches a new sound holds, found harmonic series by harmonic series.
#include "listening/Pitches.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLengthMs = 70;     // the stretch heard before and after an onset
constexpr double kGapMs = 6;         // left out around the onset itself
constexpr int kLowestPitch = 28;     // E1: a seven-string's or a detuned sixth string's reach
constexpr int kHighestPitch = 100;
constexpr double kHighestHz = 5000;
constexpr int kMaxHarmonics = 16;
constexpr double kSearchSemitones = 0.35;  // a partial found within this of where it belongs
constexpr float kHarmonicWeightPower = 0.3f;
constexpr float kFloorFactor = 3.0f;
constexpr float kStopFraction = 0.2f;      // a weaker series is the leftover of the others
constexpr float kStopFractionExpected = 0.08f;
constexpr float kFundamentalFraction = 0.1f;

double Hz(int nPitch) { return 440.0 * std::pow(2.0, (nPitch - 69) / 12.0); }

}  // namespace

PitchEstimator::PitchEstimator(int nSampleRate)
    : m_nSampleRate(nSampleRate), m_nLength(static_cast<int>(nSampleRate * kLengthMs / 1000)),
      m_spectrum(Spectrum::SizeFor(4.0 * nSampleRate * kLengthMs / 1000, 1024))
{
}

double PitchEstimator::AfterOnsetMs() const { return kGapMs + kLengthMs; }

void PitchEstimator::Analyse(const std::vector<float>& audio, double dOnsetMs)
{
    const long nAvail = static_cast<long>(audio.size());
    const long nOnset = std::lround(dOnsetMs * m_nSampleRate / 1000);
    const long nGap = std::lround(kGapMs * m_nSampleRate / 1000);
    const std::vector<float>& before = m_spectrum.Magnitudes(audio.data(), nOnset - nGap - m_nLength, m_nLength, nAvail);
    m_new = before;
    const std::vector<float>& after = m_spectrum.Magnitudes(audio.data(), nOnset + nGap, m_nLength, nAvail);
    // A string still ringing from before fades; only what rises is the new sound.
    for (std::size_t b = 0; b < m_new.size(); ++b) m_new[b] = std::max(0.0f, after[b] - m_new[b]);
    const std::size_t nHigh = std::min(m_new.size(), static_cast<std::size_t>(kHighestHz * m_spectrum.FftSize() / m_nSampleRate));
    std::vector<float> band(m_new.begin() + 1, m_new.begin() + static_cast<long>(nHigh));
    std::nth_element(band.begin(), band.begin() + band.size() / 2, band.end());
    m_fFloor = kFloorFactor * band[band.size() / 2];
    m_residual = m_new;
    m_fStrongest = 0;
}

float PitchEstimator::PeakNear(const std::vector<float>& spectrum, double dHz) const
{
    const double dBinHz = static_cast<double>(m_nSampleRate) / m_spectrum.FftSize();
    const double dSpread = dHz * (std::pow(2.0, kSearchSemitones / 12) - 1);
    const int lo = std::max(1, static_cast<int>(std::floor((dHz - dSpread) / dBinHz)));
    const int hi = std::min(static_cast<int>(spectrum.size()) - 1, static_cast<int>(std::ceil((dHz + dSpread) / dBinHz)));
    float peak = 0;
    for (int b = lo; b <= hi; ++b) peak = std::max(peak, spectrum[b]);
    return peak;
}

float PitchEstimator::Salience(const std::vector<float>& spectrum, int nPitch) const
{
    const double f0 = Hz(nPitch);
    float sum = 0;
    for (int h = 1; h <= kMaxHarmonics && h * f0 <= kHighestHz; ++h)
        sum += std::max(0.0f, PeakNear(spectrum, h * f0) - m_fFloor) / std::pow(static_cast<float>(h), kHarmonicWeightPower);
    return sum;
}

void PitchEstimator::TakeOut(int nPitch)
{
    // Each partial is taken down to the level its neighbours suggest, so a partial shared with
    // another note keeps that note's part.
    const double f0 = Hz(nPitch);
    const double dBinHz = static_cast<double>(m_nSampleRate) / m_spectrum.FftSize();
    std::vector<float> amps;
    for (int h = 1; h <= kMaxHarmonics + 1 && h * f0 <= kHighestHz * 1.2; ++h) amps.push_back(PeakNear(m_residual, h * f0));
    for (std::size_t h = 0; h < amps.size(); ++h) {
        if (amps[h] <= 0) continue;
        const float below = h > 0 ? amps[h - 1] : -1, above = h + 1 < amps.size() ? amps[h + 1] : -1;
        const float neighbours = below < 0 ? above : above < 0 ? below : (below + above) / 2;
        const float keep = 1 - std::min(amps[h], neighbours) / amps[h];
        const double dHz = (h + 1) * f0;
        const double dSpread = dHz * (std::pow(2.0, 0.5 / 12) - 1) + 2 * dBinHz;
        const int lo = std::max(1, static_cast<int>((dHz - dSpread) / dBinHz));
        const int hi = std::min(static_cast<int>(m_residual.size()) - 1, static_cast<int>((dHz + dSpread) / dBinHz));
        for (int b = lo; b <= hi; ++b) m_residual[b] *= keep;
    }
}

std::vector<HeardPitch> PitchEstimator::Heard(int nMaxNotes, float fMinSalience, const std::vector<int>& expected)
{
    std::vector<HeardPitch> heard;
    m_fStrongest = 0;
    for (int p = kLowestPitch; p <= kHighestPitch; ++p) m_fStrongest = std::max(m_fStrongest, Salience(m_residual, p));
    if (m_fStrongest <= 0 || m_fStrongest < fMinSalience) return heard;
    std::vector<int> excluded;  // series that do not count as notes
    auto contains = [](const std::vector<int>& v, int p) { return std::find(v.begin(), v.end(), p) != v.end(); };
    for (int nSearch = 0; nSearch < 2 * nMaxNotes && static_cast<int>(heard.size()) < nMaxNotes; ++nSearch) {
        int nBest = -1;
        float best = 0;
        for (int p = kLowestPitch; p <= kHighestPitch; ++p) {
            if (contains(excluded, p)) continue;
            if (const float s = Salience(m_residual, p); s > best) {
                best = s;
                nBest = p;
            }
        }
        if (nBest < 0) break;
        // The score lets a weaker series count when it is a note asked for.
        if (best < (contains(expected, nBest) ? kStopFractionExpected : kStopFraction) * m_fStrongest) {
            if (!contains(expected, nBest)) break;
            excluded.push_back(nBest);
            continue;
        }
        // Below every note asked for, a series without its fundamental gathers the partials of
        // several notes above it: no string sounds there.
        const bool bBelowAll = !expected.empty() && nBest < *std::min_element(expected.begin(), expected.end());
        if (bBelowAll && !HasFundamental(nBest)) {
            excluded.push_back(nBest);
            continue;
        }
        // A series found again is what smoothing left of it: taken out once more, not a second note.
        if (std::none_of(heard.begin(), heard.end(), [&](const HeardPitch& h) { return h.nPitch == nBest; }))
            heard.push_back({nBest, best / m_fStrongest});
        TakeOut(nBest);
    }
    return heard;
}

float PitchEstimator::LeftOver(int nPitch) const
{
    return m_fStrongest > 0 ? Salience(m_residual, nPitch) / m_fStrongest : 0.0f;
}

bool PitchEstimator::HasFundamental(int nPitch) const
{
    const double f0 = Hz(nPitch);
    float strongest = 0;
    for (int h = 1; h <= kMaxHarmonics && h * f0 <= kHighestHz; ++h) strongest = std::max(strongest, PeakNear(m_residual, h * f0));
    return PeakNear(m_residual, f0) - m_fFloor >= kFundamentalFraction * (strongest - m_fFloor);
}

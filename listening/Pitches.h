#pragma once
// Which pitches a new sound holds: the spectrum just after an onset less the one just before it,
// searched note by note for the strongest harmonic series (up to six strings at once).
#include <vector>

#include "listening/Fourier.h"

struct HeardPitch {
    int nPitch;
    float fSalience;  // relative to the strongest pitch of the sound
};

class PitchEstimator {
public:
    explicit PitchEstimator(int nSampleRate);

    // The new sound at an onset, from the recording's samples (ms on the recording's clock).
    void Analyse(const std::vector<float>& audio, double dOnsetMs);
    // How far past an onset the recording must reach before Analyse can hear it whole.
    double AfterOnsetMs() const;
    // The pitches heard, strongest first: each one's harmonics are taken out before the next is
    // sought; an expected one may be weaker than others. Nothing is heard when even the strongest series is below
    // fMinSalience.
    std::vector<HeardPitch> Heard(int nMaxNotes, float fMinSalience, const std::vector<int>& expected);
    // The strongest series of the last Heard, in absolute terms.
    float Strongest() const { return m_fStrongest; }
    // After Heard: how strongly a pitch stands in what is left unexplained, relative to the strongest.
    float LeftOver(int nPitch) const;

private:
    float Salience(const std::vector<float>& spectrum, int nPitch) const;
    float PeakNear(const std::vector<float>& spectrum, double dHz) const;
    void TakeOut(int nPitch);
    bool HasFundamental(int nPitch) const;

    int m_nSampleRate;
    int m_nLength;
    Spectrum m_spectrum;
    std::vector<float> m_new;       // the rise of the spectrum at the onset
    std::vector<float> m_residual;  // what Heard has not explained
    float m_fFloor = 0;
    float m_fStrongest = 0;
};

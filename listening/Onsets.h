#pragma once
// Where notes begin: the rise of the spectrum from one short frame to the next (spectral flux on
// a log scale, so loud and soft playing count alike), computed as the recording arrives.
#include <optional>
#include <vector>

#include "listening/Fourier.h"

class OnsetTrack {
public:
    explicit OnsetTrack(int nSampleRate);

    // Computes the flux of every frame the samples so far complete.
    void Update(const std::vector<float>& audio);
    // The time up to which a peak can be told (later frames may still raise one).
    double ConfirmedMs() const;
    // The first onset in fromMs..toMs that stands out from its surroundings, else none.
    std::optional<double> FirstOnset(double fromMs, double toMs) const;
    // Every such onset in fromMs..toMs.
    std::vector<double> Onsets(double fromMs, double toMs) const;

private:
    bool IsOnset(int i) const;
    double OnsetMsOfFrame(int i) const;
    int FrameAtOrAfter(double ms) const;

    int m_nSampleRate;
    int m_nFrame;
    int m_nHop;
    int m_nLowBin, m_nHighBin;
    Spectrum m_spectrum;
    std::vector<float> m_prevLog;
    std::vector<float> m_flux;
};

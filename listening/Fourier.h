#pragma once
// Magnitude spectra of stretches of a recording, through FFTW.
#include <cstddef>
#include <memory>
#include <vector>

class Spectrum {
public:
    // nFftSize a power of two; a stretch is windowed (Hann) and zero-padded to it.
    explicit Spectrum(int nFftSize);
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    // The smallest power of two from nMinimum up that holds dSamples.
    static int SizeFor(double dSamples, int nMinimum);

    int FftSize() const { return m_nFftSize; }
    // The magnitudes of nLength samples from pSamples (nLength <= FftSize), in FftSize/2+1 bins.
    // Samples before the first or past nAvail count as silence.
    const std::vector<float>& Magnitudes(const float* pSamples, long nStart, int nLength, long nAvail);

private:
    struct Plan;
    int m_nFftSize;
    std::unique_ptr<Plan> m_pPlan;
    std::vector<float> m_window;
    std::vector<float> m_magnitudes;
};

// Magnitude spectra of stretches of a recording, through FFTW.
#include "listening/Fourier.h"

#include <cmath>
#include <mutex>
#include <numbers>

#include <fftw3.h>

// The FFTW buffers and plan live here, so the header does not need fftw3.h.
struct Spectrum::Plan {
    float* pIn = nullptr;
    fftwf_complex* pOut = nullptr;
    fftwf_plan plan = nullptr;
};

namespace {
// FFTW's planner is not thread-safe; executing a plan is.
std::mutex g_plannerMutex;
}  // namespace

// Doubles from nMinimum until it reaches dSamples. For example, 1014.3 with a minimum of 256 goes
// 256, 512, 1024. nMinimum must be positive, or the loop never ends.
int Spectrum::SizeFor(double dSamples, int nMinimum)
{
    int n = nMinimum;
    while (n < dSamples) n *= 2;
    return n;
}

Spectrum::Spectrum(int nFftSize) : m_nFftSize(nFftSize), m_pPlan(std::make_unique<Plan>())
{
    std::lock_guard lock(g_plannerMutex);
    m_pPlan->pIn = fftwf_alloc_real(static_cast<std::size_t>(nFftSize));
    m_pPlan->pOut = fftwf_alloc_complex(static_cast<std::size_t>(nFftSize / 2 + 1));
    // With FFTW_ESTIMATE, planning runs no timed trials on the buffers. The real-to-complex
    // transform fills nFftSize/2+1 bins.
    m_pPlan->plan = fftwf_plan_dft_r2c_1d(nFftSize, m_pPlan->pIn, m_pPlan->pOut, FFTW_ESTIMATE);
    m_magnitudes.resize(static_cast<std::size_t>(nFftSize / 2 + 1));
}

// Plans are destroyed under the same lock used to create them.
Spectrum::~Spectrum()
{
    std::lock_guard lock(g_plannerMutex);
    fftwf_destroy_plan(m_pPlan->plan);
    fftwf_free(m_pPlan->pIn);
    fftwf_free(m_pPlan->pOut);
}

const std::vector<float>& Spectrum::Magnitudes(const float* pSamples, long nStart, int nLength, long nAvail)
{
    // The window is rebuilt only when nLength changes. Sampling at i+0.5 means no window value is
    // exactly zero.
    if (static_cast<int>(m_window.size()) != nLength) {
        m_window.resize(static_cast<std::size_t>(nLength));
        for (int i = 0; i < nLength; ++i)
            m_window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / nLength));
    }
    float* in = m_pPlan->pIn;
    for (int i = 0; i < m_nFftSize; ++i) {
        const long k = nStart + i;
        // Positions past nLength, and samples outside 0..nAvail-1, are zero.
        in[i] = i < nLength && k >= 0 && k < nAvail ? pSamples[k] * m_window[i] : 0.0f;
    }
    fftwf_execute(m_pPlan->plan);
    const fftwf_complex* out = m_pPlan->pOut;
    // The magnitudes are not normalised. The returned vector is overwritten by the next call, so a
    // caller must copy it before calling again.
    for (std::size_t b = 0; b < m_magnitudes.size(); ++b) m_magnitudes[b] = std::hypot(out[b][0], out[b][1]);
    return m_magnitudes;
}

#pragma once
// Reads a WAV recording into mono samples, or says clearly why it cannot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AudioClip {
    int nSampleRate = 0;
    std::vector<float> samples;  // mono, -1..1; several channels are averaged
    bool bTruncated = false;     // the data ended before the length its header gave
};

// Parses the bytes of a WAV file: PCM of 8, 16, 24 or 32 bits or 32-bit float, any number of
// channels, 8 to 192 kHz. False with *pError set when the bytes are not such a file.
bool ParseWav(const std::uint8_t* pData, std::size_t nSize, AudioClip& clip, std::string* pError);
bool ReadWavFile(const std::string& path, AudioClip& clip, std::string* pError);

// Mono 16-bit PCM, for recordings the tests and tools make.
bool WriteWavFile(const std::string& path, const AudioClip& clip, std::string* pError);

#pragma once
// A song text of n 4/4 measures that can be told apart: measure k holds k-1 notes of pitch 60+k.
#include <sstream>
#include <string>

inline std::string TellableMeasuresText(int n)
{
    std::ostringstream text;
    for (int k = 1; k <= n; ++k) {
        text << "measure 4/4\n";
        for (int i = 1; i < k; ++i) text << "note " << 60 + k << " start=" << 72 * (i - 1) << " dur=72 y=100\n";
    }
    return text.str();
}

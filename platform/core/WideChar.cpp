#include "WideChar.h"

#include <cstring>
#include <string>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at s[i], advancing i past it. A malformed sequence gives kReplacement and ends
// at the first byte that cannot belong to it, which then starts the next one.
char32_t DecodeUtf8(const unsigned char* s, int n, int& i)
{
    const unsigned char lead = s[i++];
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k, lo = 0x80, hi = 0xBF) {
        if (i >= n || s[i] < lo || s[i] > hi) return kReplacement;
        cp = (cp << 6) | (s[i++] & 0x3F);
    }
    return cp;
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD, const char* lpMultiByteStr, int cbMultiByte, WCHAR* lpWideCharStr,
                        int cchWideChar)
{
    if ((CodePage != CP_ACP && CodePage != CP_UTF8) || !lpMultiByteStr || cchWideChar < 0) return 0;
    const int n = cbMultiByte < 0 ? static_cast<int>(std::strlen(lpMultiByteStr)) + 1 : cbMultiByte;
    const auto* s = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    std::u16string out;
    for (int i = 0; i < n;) {
        const char32_t cp = DecodeUtf8(s, n, i);
        if (cp >= 0x10000) {
            out += static_cast<WCHAR>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<WCHAR>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<WCHAR>(cp);
        }
    }
    const int needed = static_cast<int>(out.size());
    if (cchWideChar == 0) return needed;
    if (needed > cchWideChar || !lpWideCharStr) return 0;
    out.copy(lpWideCharStr, out.size());
    return needed;
}

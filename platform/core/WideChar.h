#pragma once
// UTF-16 text, as dialog templates hold it. The program's multibyte code page is UTF-8.
#include "WinTypes.h"

using WCHAR = char16_t;

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// Converts cbMultiByte bytes of lpMultiByteStr (-1: up to and including its zero) into at most
// cchWideChar UTF-16 units; a malformed sequence becomes U+FFFD. Returns the units written, or the
// units needed when cchWideChar is 0, or 0 when the buffer is too small or the code page unknown.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                        WCHAR* lpWideCharStr, int cchWideChar);

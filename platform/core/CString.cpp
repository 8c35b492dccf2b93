/*
 * Implements CString's formatting, slicing, searching and comparison over its std::string.
 * Out-of-range positions are clamped to an empty or a whole result instead of throwing, and a null
 * pointer is treated as an empty string.
 */
#include "CString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    va_copy(copy, args);
    // This first pass, on a copy of the list, only measures the output, because a va_list is spent
    // once used. A negative count (an encoding error) leaves the string empty.
    const int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, pszFormat, args);
    va_end(args);
    m_str = std::move(out);
}

CString CString::Left(int n) const
{
    if (n <= 0) return CString();
    return CString(m_str.substr(0, static_cast<size_t>(n)));
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0) nFirst = 0;
    if (static_cast<size_t>(nFirst) >= m_str.size()) return CString();
    if (nCount < 0) return CString(m_str.substr(static_cast<size_t>(nFirst)));
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Right(int n) const
{
    if (n <= 0) return CString();
    if (static_cast<size_t>(n) >= m_str.size()) return *this;
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(n)));
}

int CString::Find(const char* psz, int nStart) const
{
    // A start past the end finds nothing and gives -1.
    if (!psz || nStart < 0) return -1;
    const size_t pos = m_str.find(psz, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    const size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Compare(const char* psz) const
{
    return std::strcmp(m_str.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const
{
    return ::strcasecmp(m_str.c_str(), psz ? psz : "");
}

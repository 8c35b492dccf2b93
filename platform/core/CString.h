/*
 * Every operation works on the bytes of the held std::string, so lengths, positions and
 * comparisons count bytes rather than characters. A null const char* is taken as empty wherever
 * one is accepted.
 */
#pragma once
// A UTF-8 string with the operations the program uses of MFC's CString.
#include <compare>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* psz) : m_str(psz ? psz : "") {}
    CString(std::string s) : m_str(std::move(s)) {}
    CString(std::string_view s) : m_str(s) {}
    CString(const char* p, int nLength) : m_str(p, static_cast<size_t>(nLength)) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // Uses at(), so an index outside the string throws std::out_of_range.
    char GetAt(int i) const { return m_str.at(static_cast<size_t>(i)); }
    char operator[](int i) const { return GetAt(i); }
    // Implicit, so a CString passes wherever a C string is expected; the pointer lasts only until
    // the string changes.
    operator const char*() const { return m_str.c_str(); }
    const char* c_str() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // printf-style formatting; replaces the contents.
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    CString Left(int n) const;
    CString Mid(int nFirst, int nCount = -1) const;
    CString Right(int n) const;
    int Find(const char* psz, int nStart = 0) const;
    int ReverseFind(char ch) const;
    // Case-sensitive, byte-wise comparison: <0, 0 or >0 as strcmp.
    int Compare(const char* psz) const;
    // Case-insensitive through strcasecmp, with the same sign rule as Compare.
    int CompareNoCase(const char* psz) const;

    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(const char* psz) { m_str += (psz ? psz : ""); return *this; }
    CString& operator+=(char ch) { m_str += ch; return *this; }
    friend CString operator+(CString a, const CString& b) { a += b; return a; }
    friend CString operator+(CString a, const char* b) { a += b; return a; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    // Goes through Compare, so a null pointer equals an empty CString.
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    // Byte-wise ordering of the contents, the same as std::string's.
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.m_str <=> b.m_str; }

private:
    std::string m_str;
};

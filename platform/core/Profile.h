#pragma once
// Settings kept between runs in a small text file of "[Section]" lines and "Entry=value" lines,
// like an INI file. The file is only a wish: one that is missing, unreadable, oversized or no text
// reads as empty, and a line that does not parse is skipped, so a broken file never stops the
// program; the next save replaces it.
#include <map>
#include <string>

#include "CString.h"
#include "WinTypes.h"

class CProfile {
public:
    // Reads the file; Save writes to the same path.
    void Load(const char* pszPathName);
    // Writes every entry over the file; FALSE when it cannot be written.
    BOOL Save() const;

    // The value, or pszDefault when the file gave none.
    CString GetString(const char* pszSection, const char* pszEntry, const char* pszDefault = "") const;
    // The value read as a decimal int, or nDefault when it is absent, not a number or out of range.
    int GetInt(const char* pszSection, const char* pszEntry, int nDefault) const;
    // Sets an entry, or removes it when pszValue is null. A value with a control character (a line
    // break among them) could not be read back as written, so it is refused with FALSE.
    BOOL WriteString(const char* pszSection, const char* pszEntry, const char* pszValue);
    void WriteInt(const char* pszSection, const char* pszEntry, int nValue);

    const CString& GetPathName() const { return m_strPathName; }

private:
    CString m_strPathName;
    std::map<std::string, std::map<std::string, std::string>> m_sections;
};

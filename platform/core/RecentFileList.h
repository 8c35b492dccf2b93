#pragma once
// The last documents opened or saved, newest first, as the File menu lists them.
#include <vector>

#include "CString.h"
#include "WinTypes.h"

class CProfile;

class CRecentFileList {
public:
    // At most nSize entries, kept in a profile under pszSection as pszEntryPrefix with the number
    // from 1 ("File1"); in the menu a path longer than nMaxDispLen characters is shortened.
    CRecentFileList(const char* pszSection, const char* pszEntryPrefix, int nSize, int nMaxDispLen);

    int GetSize() const { return static_cast<int>(m_paths.size()); }
    const CString& operator[](int nIndex) const { return m_paths.at(static_cast<std::size_t>(nIndex)); }
    // Puts the path first, made absolute; an older copy of it goes, and so does the oldest entry
    // beyond the size. A path the menu cannot show as it is (not UTF-8, or with a control
    // character) is left out: FALSE.
    BOOL Add(const char* pszPathName);
    void Remove(int nIndex);
    // The menu text of an entry: "&1 path" with the number as the mnemonic, every "&" of the path
    // doubled, and a long path shortened in the middle ("/home/.../songs/name.mvn"), the file name
    // always whole.
    CString GetDisplayName(int nIndex) const;

    // Takes the profile's entries in order, skipping any that is not an absolute path Add would
    // keep, a repeat, and any beyond the size.
    void ReadList(const CProfile& profile);
    // Writes the entries and removes the numbers no longer used.
    void WriteList(CProfile& profile) const;

private:
    CString EntryName(int nIndex) const;

    CString m_strSection;
    CString m_strEntryPrefix;
    int m_nSize;
    int m_nMaxDispLen;
    std::vector<CString> m_paths;
};

#pragma once
// Writing a whole file the way a save should.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "WinTypes.h"

// A file written from its start that takes the place of the file a path names only when
// committed: until then, and whenever anything fails, the old file stays as it was. Symbolic links
// are followed to the file they name. The new bytes go to a temporary file beside it that is
// renamed over it, keeping its permissions. Where a rename would break hard links or give the file
// another owner, or the folder takes no new file, the old bytes are kept aside ("NAME~" when that
// can be made, else in memory), the new ones are written over them, and the old ones are put back
// if that fails.
// Every failure throws CFileException naming the path; a read-only file, or one that is no regular
// file, is refused before anything is written.
class CSaveFile {
public:
    explicit CSaveFile(const char* pszPathName);
    ~CSaveFile();  // without Commit the new bytes are dropped
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    void Write(std::span<const BYTE> bytes);
    // Writes over bytes written before (a header known only at the end).
    void WriteAt(std::uint64_t nOffset, std::span<const BYTE> bytes);
    std::uint64_t GetLength() const { return m_nLength; }
    void Commit();

private:
    std::string m_strName;    // as given, for messages
    std::string m_strTarget;  // with the links followed
    std::string m_strTemp;    // beside the target; empty when the new bytes wait elsewhere, unnamed
    int m_fd = -1;
    std::uint64_t m_nLength = 0;
};

// Puts bytes into the file pszPathName names, through a CSaveFile.
void SaveFileContents(const char* pszPathName, std::span<const BYTE> bytes);
// The same, false with the reason in *pError (and nothing thrown) when it fails.
bool SaveFileContents(const std::string& path, std::string_view bytes, std::string* pError);

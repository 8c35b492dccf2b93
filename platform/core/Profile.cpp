/*
 * Parses a settings file into sorted maps of sections and entries, and writes them back whole.
 * Load treats a file that is missing, too large or fails to read as empty. The getters and setters
 * only touch the maps, so nothing reaches disk until Save, which turns a CFileException from
 * SaveFileContents into FALSE.
 */
#include "Profile.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "File.h"
#include "FileSave.h"

namespace {

// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr UINT kMaxProfileBytes = 64 * 1024;

std::string_view Trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // Only outer blanks go: " a b\t" becomes "a b".
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool HasControlCharacter(std::string_view s)
{
    // Tab passes because Trim treats it as a blank; every other byte below space, and DEL, counts.
    for (unsigned char c : s)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
    return false;
}

std::vector<char> ReadSmallFile(const char* pszPathName)
{
    CFile file;
    if (!file.Open(pszPathName, CFile::modeRead)) return {};
    try {
        const std::uint64_t length = file.GetLength();
        // A file over the cap reads as empty rather than being cut short.
        if (length > kMaxProfileBytes) return {};
        std::vector<char> bytes(static_cast<std::size_t>(length));
        // Shrinks to the count Read returned in case the file got shorter after GetLength.
        bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
        return bytes;
    } catch (const CFileException&) {
        return {};
    }
}

}  // namespace

void CProfile::Load(const char* pszPathName)
{
    m_strPathName = pszPathName;
    m_sections.clear();
    const std::vector<char> bytes = ReadSmallFile(pszPathName);
    std::string_view rest(bytes.data(), bytes.size());
    // Stays null until the first header, so entries above any section are dropped.
    std::map<std::string, std::string>* section = nullptr;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A line with a control character is skipped whole, matching WriteString's refusal of such
        // values.
        if (HasControlCharacter(line)) continue;
        const std::string_view trimmed = Trim(line);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
            // A repeated header reopens the same section, so its entries merge, and a later equal
            // entry overwrites an earlier one.
            section = &m_sections[std::string(Trim(trimmed.substr(1, trimmed.size() - 2)))];
            continue;
        }
        // The first '=' splits the line: "a=b=c" gives entry "a" and value "b=c".
        const auto equals = line.find('=');
        if (!section || equals == std::string_view::npos) continue;
        const std::string_view entry = Trim(line.substr(0, equals));
        // The value is kept byte for byte: a path may begin or end with a space.
        if (!entry.empty()) (*section)[std::string(entry)] = std::string(line.substr(equals + 1));
    }
}

BOOL CProfile::Save() const
{
    std::string text;
    for (const auto& [name, entries] : m_sections) {
        // A section emptied by removals is not written, so it is gone after the next Load.
        if (entries.empty()) continue;
        text += "[" + name + "]\n";
        for (const auto& [entry, value] : entries) text += entry + "=" + value + "\n";
    }
    try {
        SaveFileContents(m_strPathName, std::span(reinterpret_cast<const BYTE*>(text.data()), text.size()));
        return TRUE;
    } catch (const CFileException&) {
        return FALSE;
    }
}

CString CProfile::GetString(const char* pszSection, const char* pszEntry, const char* pszDefault) const
{
    if (const auto s = m_sections.find(pszSection); s != m_sections.end())
        if (const auto e = s->second.find(pszEntry); e != s->second.end()) return CString(e->second);
    return CString(pszDefault);
}

int CProfile::GetInt(const char* pszSection, const char* pszEntry, int nDefault) const
{
    const CString text = GetString(pszSection, pszEntry);
    const std::string_view digits = Trim(text.str());
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Only a whole trimmed number counts: "42" gives 42, while "42x", "+5", "" or "99999999999"
    // give nDefault.
    return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value : nDefault;
}

BOOL CProfile::WriteString(const char* pszSection, const char* pszEntry, const char* pszValue)
{
    if (!pszValue) {
        // Removing from a missing section or entry changes nothing and still returns TRUE.
        if (const auto s = m_sections.find(pszSection); s != m_sections.end()) s->second.erase(pszEntry);
        return TRUE;
    }
    if (HasControlCharacter(pszValue)) return FALSE;
    m_sections[pszSection][pszEntry] = pszValue;
    return TRUE;
}

void CProfile::WriteInt(const char* pszSection, const char* pszEntry, int nValue)
{
    WriteString(pszSection, pszEntry, std::to_string(nValue).c_str());
}

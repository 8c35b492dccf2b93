/*
 * Keeps a newest-first list of absolute paths capped at m_nSize, stores it in a CProfile as
 * numbered entries and builds each entry's menu text. Add and ReadList both pass paths through
 * IsShowable, which walks a path one UTF-8 sequence at a time, so the list holds only text a menu
 * can show. Shorten measures in characters, not bytes.
 */
#include "RecentFileList.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <string_view>

#include "Profile.h"

namespace {

// A whole, shortest-form UTF-8 sequence at the start of s: its length, or 0.
std::size_t Utf8SequenceLength(std::string_view s)
{
    // The smallest code point each length may encode, which refuses overlong forms: E0 80 80
    // decodes to 0, below 0x800.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // by sequence length
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    // 0x80..0xC1 and 0xF5 and above lead no sequence.
    const std::size_t n = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    // 0x7F >> n keeps the payload bits of the lead byte: 5 for two bytes, 4 for three, 3 for four.
    char32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // C1 controls are refused like the ASCII ones IsShowable checks, and surrogates are no valid
    // UTF-8 code point.
    const bool c1Control = cp >= 0x80 && cp <= 0x9F;
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    return cp >= kSmallest[n] && cp <= 0x10FFFF && !c1Control && !surrogate ? n : 0;
}

// Whether a menu shows the path as it is: UTF-8 throughout, no control character.
bool IsShowable(std::string_view path)
{
    if (path.empty() || path.size() > PATH_MAX) return false;
    while (!path.empty()) {
        const unsigned char c = static_cast<unsigned char>(path[0]);
        if (c < 0x20 || c == 0x7F) return false;
        const std::size_t n = Utf8SequenceLength(path);
        if (n == 0) return false;
        path.remove_prefix(n);
    }
    return true;
}

int CountCharacters(std::string_view s)
{
    int n = 0;
    // Counts every byte that is not a continuation byte, one per code point in valid UTF-8.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// "/first/.../folders/name" within nMax characters, keeping as many trailing folders as fit;
// ".../name" when even one does not; the path itself when nothing shorter comes of it.
std::string Shorten(const std::string& path, int nMax)
{
    if (CountCharacters(path) <= nMax) return path;
    std::vector<std::string_view> parts;
    // substr(1) drops the leading slash, so "/a/b/c" splits into a, b and c.
    for (std::string_view rest = std::string_view(path).substr(1); !rest.empty();) {
        const auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    // Fewer than three parts leave no middle folder to elide.
    if (parts.size() < 3) return path;
    const std::string head = "/" + std::string(parts.front()) + "/...";
    std::string tail = "/" + std::string(parts.back());
    // Adds folders from the one beside the name toward the front, stopping at the first that
    // overflows; index 0 stays in the head.
    for (std::size_t i = parts.size() - 2; i > 0; --i) {
        const std::string longer = "/" + std::string(parts[i]) + tail;
        if (CountCharacters(head + longer) > nMax) break;
        tail = longer;
    }
    std::string shortened = head + tail;
    if (CountCharacters(shortened) > nMax) shortened = ".../" + std::string(parts.back());
    // With nMax 24, "/home/me/music/songs/x.mvn" (26) becomes "/home/.../songs/x.mvn" (21), since
    // adding "/music" would reach 27; a result no shorter keeps the path.
    return CountCharacters(shortened) < CountCharacters(path) ? shortened : path;
}

}  // namespace

CRecentFileList::CRecentFileList(const char* pszSection, const char* pszEntryPrefix, int nSize, int nMaxDispLen)
    : m_strSection(pszSection), m_strEntryPrefix(pszEntryPrefix), m_nSize(nSize), m_nMaxDispLen(nMaxDispLen)
{
}

BOOL CRecentFileList::Add(const char* pszPathName)
{
    if (!pszPathName || !*pszPathName) return FALSE;
    std::error_code ec;
    // lexically_normal folds "." and ".." without touching the disk, so equal spellings of a path
    // compare equal for the erase below.
    const std::filesystem::path full = std::filesystem::absolute(pszPathName, ec).lexically_normal();
    if (ec || !IsShowable(full.native())) return FALSE;
    const CString path(full.native());
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    // The oldest entries sit at the end, so truncating drops them.
    if (GetSize() > m_nSize) m_paths.resize(static_cast<std::size_t>(m_nSize));
    return TRUE;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetSize()) m_paths.erase(m_paths.begin() + nIndex);
}

CString CRecentFileList::GetDisplayName(int nIndex) const
{
    std::string text;
    for (char c : Shorten((*this)[nIndex].str(), m_nMaxDispLen)) {
        if (c == '&') text += '&';  // a single one would make the next letter a mnemonic
        text += c;
    }
    CString name;
    name.Format("&%d %s", nIndex + 1, text.c_str());
    return name;
}

CString CRecentFileList::EntryName(int nIndex) const { return m_strEntryPrefix + std::to_string(nIndex + 1); }

void CRecentFileList::ReadList(const CProfile& profile)
{
    m_paths.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const CString path = profile.GetString(m_strSection, EntryName(i));
        if (path.IsEmpty() || path[0] != '/' || !IsShowable(path.str())) continue;
        // A repeat keeps its earlier, newer slot, and skipped slots are not filled.
        if (std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end()) m_paths.push_back(path);
    }
}

void CRecentFileList::WriteList(CProfile& profile) const
{
    // Slots past the list get a null value, which makes WriteString remove that entry.
    for (int i = 0; i < m_nSize; ++i)
        profile.WriteString(m_strSection, EntryName(i), i < GetSize() ? (*this)[i].c_str() : nullptr);
}

/*
 * Parses a dialog template with a bounds-checked little-endian Reader: the header, the optional
 * font, then the announced number of controls, each aligned to four bytes. Any read past the end
 * turns the Reader off, and later reads give zeros. The parse then returns nothing rather than a
 * partial template.
 */
#include "DlgTemplate.h"

#include "WinStyles.h"

namespace {

// Reads little-endian fields; once a read runs past the end every later read fails too.
class Reader {
public:
    explicit Reader(std::span<const BYTE> block) : m_block(block) {}

    bool Ok() const { return m_ok; }
    std::size_t Offset() const { return m_pos; }

    WORD Word()
    {
        if (!Need(2)) return 0;
        const WORD v = static_cast<WORD>(m_block[m_pos] | (m_block[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    DWORD Dword()
    {
        // The low word comes first; if the first read fails, the second fails too.
        const DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte()
    {
        if (!Need(1)) return 0;
        return m_block[m_pos++];
    }
    std::u16string Text()
    {
        std::u16string s;
        // Stops at the zero terminator; at the end of the block the partial text is returned with
        // the reader failed.
        for (WORD c = Word(); m_ok && c != 0; c = Word()) s += static_cast<char16_t>(c);
        return s;
    }
    DlgNameOrNumber NameOrNumber()
    {
        DlgNameOrNumber f;
        const WORD first = Word();
        if (first == 0xFFFF) {
            f.nNumber = Word();
        } else if (first != 0) {
            f.strName = static_cast<char16_t>(first);
            f.strName += Text();
        }
        return f;
    }
    void Skip(std::size_t n)
    {
        if (Need(n)) m_pos += n;
    }
    // Measured from the block's start: from offset 6 it skips 2 bytes, from offset 8 none.
    void AlignTo4() { Skip((4 - m_pos % 4) % 4); }

private:
    bool Need(std::size_t n)
    {
        // m_pos moves only after this check passes, so it never exceeds the size and the
        // subtraction cannot wrap.
        if (m_ok && m_block.size() - m_pos >= n) return true;
        m_ok = false;
        return false;
    }

    std::span<const BYTE> m_block;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

DlgItem ReadItem(Reader& r, bool bExtended)
{
    DlgItem item;
    item.nOffset = r.Offset();
    if (bExtended) {
        item.dwHelpId = r.Dword();
        item.dwExStyle = r.Dword();
        item.dwStyle = r.Dword();
    } else {
        item.dwStyle = r.Dword();
        item.dwExStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    // Extended entries carry a 32-bit ID, standard ones a 16-bit one.
    item.nID = bExtended ? r.Dword() : r.Word();
    item.windowClass = r.NameOrNumber();
    item.text = r.NameOrNumber();
    const WORD extra = r.Word();
    // An extended entry counts the bytes that follow; a standard one counts its count word too.
    item.nCreationBytes = bExtended ? extra : (extra > 2 ? extra - 2u : 0u);
    r.Skip(item.nCreationBytes);
    return item;
}

}  // namespace

std::optional<DlgTemplateInfo> ParseDialogTemplate(std::span<const BYTE> block)
{
    Reader r(block);
    DlgTemplateInfo t;
    const WORD version = r.Word();
    const WORD signature = r.Word();
    t.bExtended = version == 1 && signature == 0xFFFF;
    WORD count = 0;
    if (t.bExtended) {
        t.dwHelpId = r.Dword();
        t.dwExStyle = r.Dword();
        t.dwStyle = r.Dword();
    } else {
        // A standard template starts with its style, so the two words already read are its low and
        // high halves.
        t.dwStyle = version | (static_cast<DWORD>(signature) << 16);
        t.dwExStyle = r.Dword();
    }
    // The control count follows the styles in both forms.
    count = r.Word();
    t.x = r.Short();
    t.y = r.Short();
    t.cx = r.Short();
    t.cy = r.Short();
    t.menu = r.NameOrNumber();
    t.windowClass = r.NameOrNumber();
    t.strCaption = r.Text();
    if (t.dwStyle & DS_SETFONT) {
        t.nPointSize = r.Word();
        if (t.bExtended) {
            t.nWeight = r.Word();
            t.bItalic = r.Byte();
            t.nCharSet = r.Byte();
        }
        t.strFaceName = r.Text();
    }
    // Stops early once a read fails, since the result is then discarded.
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        r.AlignTo4();
        t.items.push_back(ReadItem(r, t.bExtended));
    }
    if (!r.Ok()) return std::nullopt;
    // The offset just after the last control and its creation data.
    t.nSize = r.Offset();
    return t;
}

// The template writer: each dialog's bytes read back field by field equal its control table, every
// control starts on a multiple of 4, and the headers have their formats' sizes.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/templates/DialogTables.h"
#include "platform/core/DlgTemplate.h"
#include "platform/core/WinStyles.h"
#include "res/Ids.h"

namespace {

// Reads a little-endian 16-bit value: the byte at `at` is the low half and the next byte the high
// half, so the bytes 0xC0 0x00 give 0x00C0. Because at() is used, a read past the end throws and
// fails the test instead of reading beyond the buffer.
WORD WordAt(const std::vector<BYTE>& b, std::size_t at)
{
    return static_cast<WORD>(b.at(at) | (b.at(at + 1) << 8));
}

// Joins two little-endian words, the one at `at` as the low half and the one at `at + 2` as the
// high half, so a style read at offset 0 spans bytes 0 to 3.
DWORD DwordAt(const std::vector<BYTE>& b, std::size_t at)
{
    return WordAt(b, at) | (static_cast<DWORD>(WordAt(b, at + 2)) << 16);
}

// The style, class and text each kind of control is written with.
struct KindBytes {
    ControlKind kind;
    DWORD dwStyle;
    WORD nClass;  // 0: the up-down class name
    // Chooses the text check in the first test: Placeholder expects one UTF-16 unit, Empty expects
    // neither a name nor a number, and Image expects the row's nImage as an ordinal.
    enum { Placeholder, Empty, Image } text;
};
// Every ControlKind that a table uses needs a row here, because BytesOf throws for a missing kind.
// Styles and class numbers are compared exactly as written, so changing how a kind is written
// means changing its row as well.
constexpr KindBytes kKinds[] = {
    {ControlKind::OkButton, 0x50010001, 0x80, KindBytes::Placeholder},
    {ControlKind::OkButtonGroup, 0x50030001, 0x80, KindBytes::Placeholder},
    {ControlKind::CancelButton, 0x50010000, 0x80, KindBytes::Placeholder},
    {ControlKind::Label, 0x50020000, 0x82, KindBytes::Placeholder},
    {ControlKind::PlainLabel, 0x50000000, 0x82, KindBytes::Placeholder},
    {ControlKind::LabelNoPrefix, 0x50020080, 0x82, KindBytes::Placeholder},
    {ControlKind::Icon, 0x50000003, 0x82, KindBytes::Image},
    {ControlKind::Bitmap, 0x5000000E, 0x82, KindBytes::Image},
    {ControlKind::NumberEdit, 0x50810081, 0x81, KindBytes::Empty},
    {ControlKind::UpDown, 0x50000037, 0, KindBytes::Placeholder},
    {ControlKind::DropDownList, 0x50210003, 0x85, KindBytes::Empty},
    {ControlKind::FirstRadio, 0x50020009, 0x80, KindBytes::Placeholder},
    {ControlKind::Radio, 0x50000009, 0x80, KindBytes::Placeholder},
    {ControlKind::CheckBox, 0x50010003, 0x80, KindBytes::Placeholder},
    {ControlKind::GroupBox, 0x50020007, 0x80, KindBytes::Placeholder},
    {ControlKind::PlainGroupBox, 0x50000007, 0x80, KindBytes::Placeholder},
};

// Linear search over kKinds in which the first matching row wins, so a second row for the same
// kind would never be read. The throw turns a kind with no row into a failed test rather than a
// skipped control.
const KindBytes& BytesOf(ControlKind kind)
{
    for (const KindBytes& k : kKinds)
        if (k.kind == kind) return k;
    throw std::logic_error("kind missing from kKinds");
}

TEST(DialogTemplates, EveryDialogsBytesReadBackAsItsTable)
{
    // The count fixes the set of tables: adding or removing a dialog table makes this fail until
    // the number is changed.
    ASSERT_EQ(AllDialogTables().size(), 15u);
    for (const DialogTable* table : AllDialogTables()) {
        SCOPED_TRACE(table->pszClassName);
        const std::optional<std::vector<BYTE>> bytes = BuildTemplate(*table);
        // ASSERT returns from the whole test, so a table that cannot be written hides the checks
        // of every table after it.
        ASSERT_TRUE(bytes);
        const std::optional<DlgTemplateInfo> t = ParseDialogTemplate(*bytes);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->nSize, bytes->size());  // nothing written past the last control
        EXPECT_EQ(t->bExtended, table->bExtended);
        // Every table gets the same window style and position 0,0; only the size and the format
        // come from the table.
        EXPECT_EQ(t->dwStyle, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        EXPECT_EQ(t->dwExStyle, 0u);
        EXPECT_EQ(t->dwHelpId, 0u);
        EXPECT_EQ(t->x, 0);
        EXPECT_EQ(t->y, 0);
        EXPECT_EQ(t->cx, table->cx);
        EXPECT_EQ(t->cy, table->cy);
        EXPECT_FALSE(t->menu.nNumber);
        EXPECT_TRUE(t->menu.strName.empty());
        EXPECT_FALSE(t->windowClass.nNumber);
        EXPECT_TRUE(t->windowClass.strName.empty());
        // The caption is a single UTF-16 unit. The header test shows the same thing as a non-zero
        // word at the caption offset followed by a zero terminator.
        EXPECT_EQ(t->strCaption.size(), 1u);
        EXPECT_EQ(t->nPointSize, 9);
        EXPECT_EQ(t->strFaceName, u"IPAGothic");
        EXPECT_EQ(t->nWeight, 0);
        EXPECT_EQ(t->bItalic, 0);
        // Only the extended header has weight, italic and character-set fields. Extended tables
        // are expected to read back character set 1, and standard ones 0.
        EXPECT_EQ(t->nCharSet, table->bExtended ? 1 : 0);
        // Controls are written in table order, so item i is compared with row i.
        ASSERT_EQ(t->items.size(), table->controls.size());
        for (std::size_t i = 0; i < t->items.size(); ++i) {
            const DlgItem& item = t->items[i];
            const ControlRow& row = table->controls[i];
            const KindBytes& kind = BytesOf(row.kind);
            SCOPED_TRACE("control " + std::to_string(row.nID));
            // nOffset is the item's byte position in the template, and every control must start on
            // a multiple of 4.
            EXPECT_EQ(item.nOffset % 4, 0u);
            EXPECT_EQ(item.nID, row.nID);
            EXPECT_EQ(item.dwStyle, kind.dwStyle);
            EXPECT_EQ(item.dwExStyle, 0u);
            EXPECT_EQ(item.dwHelpId, 0u);
            EXPECT_EQ(item.x, row.x);
            EXPECT_EQ(item.y, row.y);
            EXPECT_EQ(item.cx, row.cx);
            EXPECT_EQ(item.cy, row.cy);
            // A non-zero nClass is expected back as an ordinal class number; zero means the class
            // is written by name.
            if (kind.nClass) EXPECT_EQ(item.windowClass.nNumber, std::optional<WORD>(kind.nClass));
            else EXPECT_EQ(item.windowClass.strName, u"msctls_updown32");
            switch (kind.text) {
            case KindBytes::Placeholder: EXPECT_EQ(item.text.strName.size(), 1u); break;
            case KindBytes::Empty: EXPECT_TRUE(item.text.strName.empty() && !item.text.nNumber); break;
            case KindBytes::Image: EXPECT_EQ(item.text.nNumber, std::optional<WORD>(row.nImage)); break;
            }
            // No control carries creation data.
            EXPECT_EQ(item.nCreationBytes, 0u);
        }
    }
}

// The offsets follow the two layouts. In the standard one, style is at 0, the control count at 8,
// and cx and cy at 14 and 16. In the extended one, the version word 1 and 0xFFFF come first, which
// moves style to 12, the count to 16, and cx and cy to 22 and 24.
TEST(DialogTemplates, HeadersHaveTheSizesOfTheirFormats)
{
    // Standard: 18 bytes, then menu, class, caption and font.
    const std::vector<BYTE> std18 = *BuildTemplate(kNoteLinkTable);
    EXPECT_EQ(DwordAt(std18, 0), 0x80C800C0u);
    EXPECT_EQ(WordAt(std18, 8), 6);     // controls
    EXPECT_EQ(WordAt(std18, 14), 165);  // cx
    EXPECT_EQ(WordAt(std18, 16), 89);   // cy
    EXPECT_EQ(WordAt(std18, 18), 0);    // no menu
    EXPECT_EQ(WordAt(std18, 20), 0);    // the standard class
    EXPECT_NE(WordAt(std18, 22), 0);    // a one-character caption
    // This is the terminator of the one-unit caption; the font block starts right after it, at 26.
    EXPECT_EQ(WordAt(std18, 24), 0);
    EXPECT_EQ(WordAt(std18, 26), 9);    // point size, then the face
    EXPECT_EQ(WordAt(std18, 28), u'I');

    // Extended: 26 bytes.
    const std::vector<BYTE> ext26 = *BuildTemplate(kNotePropertiesTable);
    EXPECT_EQ(WordAt(ext26, 0), 1);
    EXPECT_EQ(WordAt(ext26, 2), 0xFFFF);
    EXPECT_EQ(DwordAt(ext26, 4), 0u);   // help identifier
    EXPECT_EQ(DwordAt(ext26, 8), 0u);   // extended style
    EXPECT_EQ(DwordAt(ext26, 12), 0x80C800C0u);
    EXPECT_EQ(WordAt(ext26, 16), 30);
    EXPECT_EQ(WordAt(ext26, 22), 179);
    EXPECT_EQ(WordAt(ext26, 24), 131);
    EXPECT_EQ(WordAt(ext26, 26), 0);    // no menu
    EXPECT_EQ(WordAt(ext26, 28), 0);
    EXPECT_NE(WordAt(ext26, 30), 0);
    EXPECT_EQ(WordAt(ext26, 32), 0);
    EXPECT_EQ(WordAt(ext26, 34), 9);    // point size, weight, italic, character set, face
    EXPECT_EQ(WordAt(ext26, 36), 0);
    // Italic and character set are single bytes at 38 and 39, which is why the face starts at 40.
    EXPECT_EQ(ext26.at(38), 0);
    EXPECT_EQ(ext26.at(39), 1);
    EXPECT_EQ(WordAt(ext26, 40), u'I');
}

TEST(DialogTemplates, TheFirstControlStartsAtTheNextMultipleOf4AfterTheFontWithZerosBetween)
{
    struct Case {
        const char* face;
        bool bExtended;
        std::size_t nFontEnd;
    };
    // Each nFontEnd is the offset just past the face's terminator. For a standard template it is
    // 18 + menu 2 + class 2 + caption and terminator 4 + point size 2 + the face; IPAGothic is 9
    // units plus a terminator, 20 bytes, giving 48. The extended format adds 8 header bytes and 4
    // for weight, italic and character set, giving 60.
    const Case cases[] = {
        {"IPAGothic", false, 48},          // 18 + 2 + 2 + 4 + 2 + 20: no gap
        {"IPAPGothic", false, 50},         // a gap of two
        {"ＭＳ Ｐゴシック", false, 46},   // eight UTF-16 units
        {"IPAGothic", true, 60},
        {"IPAPGothic", true, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face + std::string(c.bExtended ? " extended" : " standard"));
        // Copies a shipped table and changes only its format, so the controls stay those of
        // kNoteLinkTable.
        DialogTable table = kNoteLinkTable;
        table.bExtended = c.bExtended;
        // Passes the face and up-down class name explicitly; BuildTemplate's output was checked
        // above to carry IPAGothic.
        const std::optional<std::vector<BYTE>> bytes = WriteDialogTemplate(table, {c.face, "msctls_updown32"});
        ASSERT_TRUE(bytes);
        const std::optional<DlgTemplateInfo> t = ParseDialogTemplate(*bytes);
        ASSERT_TRUE(t);
        EXPECT_EQ(WordAt(*bytes, c.nFontEnd - 2), 0);  // the face's terminator
        // Rounds up to a multiple of 4. For 50: 50 + 3 = 53, / 4 = 13, * 4 = 52, which leaves gap
        // bytes 50 and 51. For 48 the result stays 48, with no gap.
        const std::size_t first = (c.nFontEnd + 3) / 4 * 4;
        EXPECT_EQ(t->items.at(0).nOffset, first);
        // Every padding byte between the face and the first control must be zero.
        for (std::size_t i = c.nFontEnd; i < first; ++i) EXPECT_EQ(bytes->at(i), 0) << "gap byte " << i;
    }
}

TEST(DialogTemplates, NamesAndNumbersThatDoNotFitTheirFieldsAreRefused)
{
    const std::string face99(99, 'F');
    const std::string face100(100, 'F');  // with its terminator, beyond the 100-character buffer
    // 99 characters plus the terminator fill the 100-character limit exactly, and the face reads
    // back whole.
    EXPECT_EQ(ParseDialogTemplate(*WriteDialogTemplate(kNoteLinkTable, {face99.c_str(), "msctls_updown32"}))->strFaceName.size(), 99u);
    EXPECT_FALSE(WriteDialogTemplate(kNoteLinkTable, {face100.c_str(), "msctls_updown32"}));
    // The up-down class name is held to the same limit.
    EXPECT_FALSE(WriteDialogTemplate(kNoteLinkTable, {"IPAGothic", face100.c_str()}));

    // A standard template has 16 bits for a control's identifier, an extended one 32.
    const ControlRow wide[] = {{70000, ControlKind::OkButton, 1, 1, 40, 14}};
    // Identifier 70000 is above 65535, the largest 16-bit value, so only the extended format can
    // hold it.
    EXPECT_FALSE(WriteDialogTemplate({"Probe", false, 50, 20, wide}, {"IPAGothic", "msctls_updown32"}));
    const std::optional<std::vector<BYTE>> ext = WriteDialogTemplate({"Probe", true, 50, 20, wide}, {"IPAGothic", "msctls_updown32"});
    ASSERT_TRUE(ext);
    // The extended template keeps the full 32-bit identifier.
    EXPECT_EQ(ParseDialogTemplate(*ext)->items.at(0).nID, 70000u);
}

TEST(DialogTemplates, ATemplateCutShortAnywhereIsRejected)
{
    // Every prefix shorter than the full template, from zero bytes up to one byte short, must make
    // the parser fail; the full length was accepted in the first test. There is one parse per
    // byte, so the work grows with each template's size.
    for (const DialogTable* table : AllDialogTables()) {
        const std::vector<BYTE> bytes = *BuildTemplate(*table);
        for (std::size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(ParseDialogTemplate(std::span(bytes.data(), n))) << table->pszClassName << " cut at " << n;
    }
}

}  // namespace

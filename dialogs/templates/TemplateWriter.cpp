/*
 * Turns a DialogTable into the bytes of a Win32 dialog template held in memory, in the plain
 * DLGTEMPLATE layout or, when bExtended is set, the DLGTEMPLATEEX layout. WriteDialogTemplate
 * checks that the names convert and the count and ids fit, writes the header, then one item per
 * row through WriteControl. Writer appends little-endian words and doublewords to one byte vector.
 * Every text goes through WideName, so a face, class or control text that cannot be converted into
 * fewer than 100 UTF-16 units makes the build fail with nullopt. BuildTemplate supplies the
 * program's font face and up-down class name.
 */
#include "dialogs/templates/TemplateWriter.h"

#include <limits>
#include <string>

#include "platform/core/WideChar.h"
#include "platform/core/WinStyles.h"
#include "res/Texts.h"

namespace {

// Includes the terminating null, so a name may hold up to 99 characters.
constexpr int kNameBufferChars = 100;
// Texts the user never sees: every one is replaced before the dialog shows.
constexpr char16_t kPlaceholder[] = u"-";

// A name as UTF-16 through a buffer of 100 characters; nothing when it does not fit.
std::optional<std::u16string> WideName(const char* psz)
{
    WCHAR buffer[kNameBufferChars];
    // Length -1 converts the terminating null too, so n counts it; n is 0 when the conversion
    // fails, including when the buffer is too short.
    const int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, buffer, kNameBufferChars);
    if (n == 0) return std::nullopt;
    // Drops the null from the count: a five-character name gives n = 6 and a string of 5.
    return std::u16string(buffer, static_cast<std::size_t>(n - 1));
}

class Writer {
public:
    // Low byte first: 0x1234 is written as 0x34, 0x12.
    void Word(WORD v)
    {
        m_bytes.push_back(static_cast<BYTE>(v & 0xFF));
        m_bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    // Low word first, matching the little-endian layout of the template.
    void Dword(DWORD v)
    {
        Word(static_cast<WORD>(v & 0xFFFF));
        Word(static_cast<WORD>(v >> 16));
    }
    // A negative value keeps its two's-complement bits.
    void Short(short v) { Word(static_cast<WORD>(v)); }
    void Byte(BYTE v) { m_bytes.push_back(v); }
    void Text(std::u16string_view s)
    {
        // One word per UTF-16 unit, then a zero word; an empty view writes only the zero.
        for (char16_t c : s) Word(c);
        Word(0);
    }
    void Number(WORD n)
    {
        // 0xFFFF marks an ordinal, a number in place of a class or resource name.
        Word(0xFFFF);
        Word(n);
    }
    // Zero bytes up to the next multiple of 4 from the start of the block.
    void AlignTo4()
    {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
    }
    // Moves the bytes out, so the writer is used once per template.
    std::vector<BYTE> Take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

bool IsImage(ControlKind kind)
{
    return kind == ControlKind::Icon || kind == ControlKind::Bitmap;
}

// The default covers buttons, radios, check boxes and group boxes; UpDown also lands there but is
// never looked up, since WriteControl writes its class as a name.
WORD ClassNumber(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
    case ControlKind::PlainLabel:
    case ControlKind::LabelNoPrefix:
    case ControlKind::Icon:
    case ControlKind::Bitmap: return kClassStatic;
    case ControlKind::NumberEdit: return kClassEdit;
    case ControlKind::DropDownList: return kClassComboBox;
    case ControlKind::ListBox: return kClassListBox;
    default: return kClassButton;
    }
}

void WriteControl(Writer& w, const ControlRow& row, bool bExtended, const std::u16string& upDownClass,
                  const std::u16string& text)
{
    // Each item starts on a 4-byte boundary, which both layouts require.
    w.AlignTo4();
    // The extended item puts help id and extended style before the style; the plain one puts the
    // style first, then the extended style.
    if (bExtended) {
        w.Dword(0);  // help identifier
        w.Dword(0);  // extended style
        w.Dword(ControlStyle(row.kind));
    } else {
        w.Dword(ControlStyle(row.kind));
        w.Dword(0);
    }
    w.Short(row.x);
    w.Short(row.y);
    w.Short(row.cx);
    w.Short(row.cy);
    // 32-bit ids in the extended layout, 16-bit in the plain one, which is why WriteDialogTemplate
    // rejects larger ids for plain tables.
    if (bExtended) w.Dword(row.nID);
    else w.Word(static_cast<WORD>(row.nID));
    // The up-down control has no predefined class ordinal, so its class name is written as text.
    if (row.kind == ControlKind::UpDown) w.Text(upDownClass);
    else w.Number(ClassNumber(row.kind));
    // Images take their resource id as an ordinal, edits and lists get empty text, rows with pText
    // get their converted text, and every other control gets the placeholder.
    if (IsImage(row.kind)) w.Number(row.nImage);
    else if (row.kind == ControlKind::NumberEdit || row.kind == ControlKind::DropDownList || row.kind == ControlKind::ListBox) w.Text(u"");
    else if (row.pText) w.Text(text);
    else w.Text(kPlaceholder);
    // The creation-data size, 0 for every item.
    w.Word(0);  // no creation data
}

}  // namespace

// Returns 0 for a value no case names.
DWORD ControlStyle(ControlKind kind)
{
    switch (kind) {
    case ControlKind::OkButton: return 0x50010001;
    case ControlKind::OkButtonGroup: return 0x50030001;
    case ControlKind::CancelButton: return 0x50010000;
    case ControlKind::Label: return 0x50020000;
    case ControlKind::PlainLabel: return 0x50000000;
    case ControlKind::LabelNoPrefix: return 0x50020080;
    case ControlKind::Icon: return 0x50000003;
    case ControlKind::Bitmap: return 0x5000000E;
    case ControlKind::NumberEdit: return 0x50810081;
    case ControlKind::UpDown: return 0x50000037;
    case ControlKind::DropDownList: return 0x50210003;
    case ControlKind::FirstRadio: return 0x50020009;
    case ControlKind::Radio: return 0x50000009;
    case ControlKind::CheckBox: return 0x50010003;
    case ControlKind::GroupBox: return 0x50020007;
    case ControlKind::PlainGroupBox: return 0x50000007;
    case ControlKind::PushButton: return 0x50010000;
    case ControlKind::ListBox: return 0x50A00101;
    }
    return 0;
}

std::optional<std::vector<BYTE>> WriteDialogTemplate(const DialogTable& table, const TemplateNames& names)
{
    const std::optional<std::u16string> face = WideName(names.pszFaceName);
    const std::optional<std::u16string> upDownClass = WideName(names.pszUpDownClass);
    // The control count goes into one WORD, so more than 65535 rows fail.
    if (!face || !upDownClass || table.controls.size() > std::numeric_limits<WORD>::max()) return std::nullopt;
    // Plain templates store 16-bit ids, so a larger id fails the whole build; an id of 0xFFFF, as
    // in the playlist panel, still fits.
    if (!table.bExtended)
        for (const ControlRow& row : table.controls)
            if (row.nID > std::numeric_limits<WORD>::max()) return std::nullopt;

    Writer w;
    const auto count = static_cast<WORD>(table.controls.size());
    if (table.bExtended) {
        // Version 1 and the 0xFFFF signature mark the extended layout.
        w.Word(1);       // version
        w.Word(0xFFFF);  // signature
        w.Dword(0);      // help identifier
        w.Dword(0);      // extended style
        w.Dword(table.dwStyle);
    } else {
        w.Dword(table.dwStyle);
        w.Dword(0);
    }
    w.Word(count);
    // The dialog is placed at 0,0; the dialogs that need a place move themselves in OnInitDialog.
    w.Short(0);
    w.Short(0);
    w.Short(table.cx);
    w.Short(table.cy);
    w.Word(0);  // no menu
    w.Word(0);  // the standard dialog class
    // The caption is a placeholder that each dialog replaces in OnInitDialog.
    w.Text(kPlaceholder);
    w.Word(kDialogPointSize);
    // Only the extended header carries weight, italic and charset, between the point size and the
    // face name.
    if (table.bExtended) {
        w.Word(0);  // weight
        w.Byte(0);  // italic
        w.Byte(1);  // DEFAULT_CHARSET
    }
    w.Text(*face);
    for (const ControlRow& row : table.controls) {
        std::optional<std::u16string> text;
        // Only a row with text is converted, and a failed conversion stops the whole template; a
        // row without text passes an empty string, which WriteControl ignores.
        if (row.pText && !(text = WideName(row.pText->Get()))) return std::nullopt;
        WriteControl(w, row, table.bExtended, *upDownClass, text.value_or(u""));
    }
    return w.Take();
}

std::optional<std::vector<BYTE>> BuildTemplate(const DialogTable& table)
{
    // The face and up-down class names come from the text table, so a change there reaches every
    // template built.
    return WriteDialogTemplate(table, {txtLabelFontFace, txtDialogUpDownClass});
}

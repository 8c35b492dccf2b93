/*
 * Turns each control entry of a parsed dialog template into a Qt widget wrapped in a DialogItem,
 * and answers the Windows-style messages sent to those items. ItemKindOf decides which entries can
 * be built at all. DialogState::Build then converts each entry's rectangle with DialogUnits, makes
 * the widget, stacks, shows and enables it, and wires up button clicks and up-down buddies. Radio
 * groups come from WS_GROUP marks in template order. DialogItem::DefWindowProc maps button, combo
 * box, list box and up-down messages onto the widgets.
 */
#include "platform/ui/DialogItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/ui/ResourceImage.h"
#include "platform/ui/UpDown.h"

namespace {

constexpr int kScreenDpi = 96;

// a * b / c rounded half away from zero, as dialog units are converted.
int MulDiv(int a, int b, int c)
{
    // The product is taken in 64 bits so it cannot overflow before dividing; half the divisor is
    // added to the magnitude. For example MulDiv(10, 7, 4): 70 plus 2 is 72, and 72 / 4 gives 18;
    // MulDiv(-10, 7, 4) gives -18.
    const long long p = static_cast<long long>(a) * b;
    const long long q = (std::llabs(p) + c / 2) / c;
    return static_cast<int>(p < 0 ? -q : q);
}

// Class names compare without regard to ASCII case.
bool IsNamed(const DlgNameOrNumber& field, std::string_view name)
{
    // Only A to Z are folded; a numbered class never matches, and names of different lengths
    // differ.
    auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return !field.nNumber && std::equal(field.strName.begin(), field.strName.end(), name.begin(), name.end(),
                                        [&](char16_t a, char b) { return lower(a) == lower(static_cast<unsigned char>(b)); });
}

QString TextOf(const DlgItem& entry)
{
    return entry.text.nNumber ? QString() : QString::fromStdU16String(entry.text.strName);
}

Qt::FocusPolicy FocusPolicyOf(DWORD dwStyle)
{
    // A tab stop can be reached with Tab and by clicking; any other control only by clicking.
    return (dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

// Check boxes and radio buttons answer a click anywhere in their rectangle, not only on the mark
// and the text.
template <class Button>
class WholeRectButton : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

QWidget* MakeButton(ItemKind kind, const DlgItem& entry, QWidget* parent)
{
    QAbstractButton* button = nullptr;
    if (kind == ItemKind::PushButton) {
        auto* push = new QPushButton(parent);
        // Enter is the dialog's to handle: the focused push button, else the default one.
        push->setAutoDefault(false);
        // Only the BS_DEFPUSHBUTTON style makes a default button; other push buttons never become
        // one by taking the focus.
        push->setDefault((entry.dwStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        button = push;
    } else if (kind == ItemKind::CheckBox) {
        button = new WholeRectButton<QCheckBox>(parent);
    } else {
        button = new WholeRectButton<QRadioButton>(parent);
        // Groups are the template's, and a group may have nothing checked.
        button->setAutoExclusive(false);
    }
    button->setText(TextOf(entry));
    button->setFocusPolicy(FocusPolicyOf(entry.dwStyle));
    return button;
}

QWidget* MakeLabel(const DlgItem& entry, QWidget* parent)
{
    auto* label = new QLabel(TextOf(entry), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const DWORD align = entry.dwStyle & SS_TYPEMASK;
    // Text sits at the top; SS_CENTER and SS_RIGHT pick the horizontal alignment, and anything
    // else aligns left.
    label->setAlignment(Qt::AlignTop | (align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft));
    return label;
}

// An icon or bitmap static takes the size of its picture.
QWidget* MakePicture(const DlgItem& entry, QWidget* parent, QRect& rect)
{
    auto* label = new QLabel(parent);
    // Only a picture named by resource number is loaded; if loading fails, the label stays empty
    // and keeps the template's rectangle.
    if (entry.text.nNumber) {
        const bool icon = (entry.dwStyle & SS_TYPEMASK) == SS_ICON;
        const QImage image = LoadResourceImage(*entry.text.nNumber, icon ? "ICON" : "BITMAP");
        if (!image.isNull()) {
            label->setPixmap(QPixmap::fromImage(image));
            rect.setSize(image.size());
        }
    }
    return label;
}

QWidget* MakeEdit(const DlgItem& entry, QWidget* parent)
{
    auto* edit = new QLineEdit(TextOf(entry), parent);
    // The two low style bits are compared with ES_CENTER and ES_RIGHT; any other value aligns
    // left.
    const DWORD align = entry.dwStyle & 0x3;
    edit->setAlignment(Qt::AlignVCenter | (align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft));
    edit->setFrame(entry.dwStyle & WS_BORDER);
    edit->setFocusPolicy(FocusPolicyOf(entry.dwStyle));
    return edit;
}

// The template's height is that of the opened list; closed, the box is one line high.
QWidget* MakeDropDownList(const DlgItem& entry, QWidget* parent, QRect& rect)
{
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    list->setFocusPolicy(FocusPolicyOf(entry.dwStyle));
    const int closed = list->sizeHint().height();
    const int line = QFontMetrics(list->font()).height() + 2;
    // The list shows as many lines as fit below the closed box, at least one: a 100-pixel template
    // height, a 22-pixel closed box and 18-pixel lines give (100 - 22) / 18 = 4 items.
    list->setMaxVisibleItems(std::max(1, (rect.height() - closed) / line));
    rect.setHeight(closed);
    return list;
}

QWidget* MakeListBox(const DlgItem& entry, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape((entry.dwStyle & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    // Without WS_VSCROLL there is never a scroll bar, however many entries there are.
    list->setVerticalScrollBarPolicy((entry.dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setFocusPolicy(FocusPolicyOf(entry.dwStyle));
    return list;
}

// List-box messages; texts travel as UTF-8, LB_GETTEXT into a CString.
LRESULT ListBoxMessage(QListWidget* list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Cast through intptr_t so that a wParam holding -1 arrives as -1; valid means an existing
    // row.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    const bool valid = index >= 0 && index < list->count();
    switch (message) {
    case LB_ADDSTRING:
        list->addItem(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        return list->count() - 1;
    case LB_INSERTSTRING: {
        // An index below zero or past the end appends.
        const int at = index < 0 || index > list->count() ? list->count() : index;
        list->insertItem(at, QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        return at;
    }
    case LB_DELETESTRING:
        if (!valid) return LB_ERR;
        delete list->takeItem(index);
        return list->count();
    case LB_RESETCONTENT: list->clear(); return 0;
    case LB_GETCOUNT: return list->count();
    // A current row that is not selected counts as no selection.
    case LB_GETCURSEL: return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : LB_ERR;
    case LB_SETCURSEL:
        // An out-of-range index, -1 included, clears the selection and answers LB_ERR.
        list->setCurrentRow(valid ? index : -1);
        if (!valid) list->clearSelection();
        return valid ? index : LB_ERR;
    case LB_GETTEXT:
        if (!valid) return LB_ERR;
        *reinterpret_cast<CString*>(lParam) = CString(list->item(index)->text().toUtf8().toStdString());
        // Answers the length of the text stored in the caller's CString.
        return reinterpret_cast<CString*>(lParam)->GetLength();
    case LB_FINDSTRINGEXACT: {
        // Only whole, case-sensitive matches count, and the first one in list order answers.
        const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(reinterpret_cast<const char*>(lParam)), Qt::MatchExactly | Qt::MatchCaseSensitive);
        return found.isEmpty() ? LB_ERR : list->row(found.first());
    }
    default: return LB_ERR;
    }
}

QAbstractButton* ButtonOf(const DialogItem* item)
{
    return qobject_cast<QAbstractButton*>(item->GetWidget());
}

}  // namespace

std::optional<ItemKind> ItemKindOf(const DlgItem& entry)
{
    const DWORD style = entry.dwStyle;
    // Numbered classes are the predefined ones, and within them only the listed styles can be
    // built; a button of another BS_ type makes ParseBuildable reject the whole template.
    if (entry.windowClass.nNumber) {
        switch (*entry.windowClass.nNumber) {
        case kClassButton:
            switch (style & BS_TYPEMASK) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON: return ItemKind::PushButton;
            case BS_AUTOCHECKBOX: return ItemKind::CheckBox;
            case BS_AUTORADIOBUTTON: return ItemKind::RadioButton;
            case BS_GROUPBOX: return ItemKind::GroupBox;
            default: return std::nullopt;
            }
        case kClassStatic:
            switch (style & SS_TYPEMASK) {
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT: return ItemKind::Label;
            case SS_ICON:
            case SS_BITMAP: return ItemKind::Picture;
            default: return std::nullopt;
            }
        case kClassEdit: return ItemKind::Edit;
        case kClassListBox: return ItemKind::ListBox;
        case kClassComboBox:
            if ((style & CBS_TYPEMASK) == CBS_DROPDOWNLIST) return ItemKind::DropDownList;
            return std::nullopt;
        default: return std::nullopt;
        }
    }
    // A named class can be built only as the up-down class; any other name yields nullopt.
    if (IsNamed(entry.windowClass, UPDOWN_CLASS)) return ItemKind::UpDown;
    return std::nullopt;
}

std::optional<int> ParseDialogInt(const CString& text)
{
    const char* s = text.c_str();
    while (*s == ' ' || *s == '\t') ++s;
    char* end = nullptr;
    const long long v = std::strtoll(s, &end, 10);
    // If nothing was parsed, as for an empty text, the text is refused.
    if (end == s) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Trailing characters other than spaces and tabs refuse the text, and so does a value outside
    // int; on overflow, strtoll's clamped result also falls outside int. " 42 " gives 42, while
    // "42x" and "3000000000" give nothing.
    if (*end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const
{
    // Horizontal values scale by nBaseX / 4 and vertical ones by nBaseY / 8, each rounded by
    // MulDiv: with nBaseX 7 and nBaseY 16, a control at (8, 4) sized 50 by 14 becomes (14, 8)
    // sized 88 by 28.
    return QRect(MulDiv(x, nBaseX, 4), MulDiv(y, nBaseY, 8), MulDiv(cx, nBaseX, 4), MulDiv(cy, nBaseY, 8));
}

QFont DialogFont(const DlgTemplateInfo& t)
{
    QFont font;
    // Without DS_SETFONT the template's font fields are ignored and Qt's default font is used.
    if (!(t.dwStyle & DS_SETFONT)) return font;
    if (!t.strFaceName.empty()) font.setFamily(QString::fromStdU16String(t.strFaceName));
    // Points become pixels at 96 per inch: 9 points give 12 pixels, and 8 points give 768 / 72
    // rounded, which is 11.
    font.setPixelSize(MulDiv(t.nPointSize, kScreenDpi, 72));
    // A weight of zero keeps the font's own weight; any other weight is clamped to 100..900.
    if (t.nWeight) font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(t.nWeight, 100, 900)));
    font.setItalic(t.bItalic != 0);
    return font;
}

DialogUnits DialogUnitsOf(const QFont& font)
{
    // The average width of the Latin letters, rounded, and the character height.
    const QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Traced: a total advance of 338 gives 338 / 26 = 13, then (13 + 1) / 2 = 7 for nBaseX; nBaseY
    // is the font height.
    return {(letters / 26 + 1) / 2, fm.height()};
}

void DialogState::Build(CDialog& dlg, QDialog* dialog, const DlgTemplateInfo& t, const DialogUnits& units)
{
    for (const DlgItem& entry : t.items) {
        // Build is reached only with a template that ParseBuildable accepted, so ItemKindOf has a
        // value for every entry.
        const ItemKind kind = *ItemKindOf(entry);
        QRect rect = units.ToPixels(entry.x, entry.y, entry.cx, entry.cy);
        QWidget* widget = nullptr;
        switch (kind) {
        case ItemKind::PushButton:
        case ItemKind::CheckBox:
        case ItemKind::RadioButton: widget = MakeButton(kind, entry, dialog); break;
        case ItemKind::GroupBox: widget = new QGroupBox(TextOf(entry), dialog); break;
        case ItemKind::Label: widget = MakeLabel(entry, dialog); break;
        case ItemKind::Picture: widget = MakePicture(entry, dialog, rect); break;
        case ItemKind::Edit: widget = MakeEdit(entry, dialog); break;
        case ItemKind::DropDownList: widget = MakeDropDownList(entry, dialog, rect); break;
        case ItemKind::UpDown: widget = new UpDownWidget(entry.dwStyle, dialog); break;
        case ItemKind::ListBox: widget = MakeListBox(entry, dialog); break;
        }
        // The picture and drop-down list builders may have changed rect.
        widget->setGeometry(rect);
        // The template's first control lies on top, as each later one goes beneath the others.
        widget->lower();
        // Controls without WS_VISIBLE stay hidden when the dialog shows, and CanTakeFocus passes
        // over them.
        widget->setVisible(entry.dwStyle & WS_VISIBLE);
        widget->setEnabled(!(entry.dwStyle & WS_DISABLED));
        auto item = std::make_unique<DialogItem>(this, kind, entry.dwStyle);
        item->Attach(widget, &dlg, entry.nID);
        DialogItem* pItem = item.get();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // The button is the connection's context, so the handler lives only as long as the
            // button does; a click on a radio button first checks it alone in its group, then the
            // dialog gets WM_COMMAND with the control's ID, BN_CLICKED and the item in lParam.
            QObject::connect(button, &QAbstractButton::clicked, button, [this, &dlg, pItem] {
                if (pItem->Kind() == ItemKind::RadioButton) CheckRadio(pItem);
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(pItem->GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(pItem));
            });
        }
        // A control must come before it, so an up-down that is the template's first entry gets no
        // buddy.
        if (kind == ItemKind::UpDown && (entry.dwStyle & UDS_AUTOBUDDY) && !items.empty()) {
            // The control before it in the template is its buddy; aligned right, it takes the
            // buddy's right end.
            DialogItem* buddy = items.back().get();
            static_cast<UpDownWidget*>(widget)->SetBuddy(buddy);
            if (entry.dwStyle & UDS_ALIGNRIGHT) {
                const QRect b = buddy->GetWidget()->geometry();
                const int w = std::min(rect.width(), b.width());
                buddy->GetWidget()->setGeometry(b.adjusted(0, 0, -w, 0));
                // For example, a buddy 100 pixels wide at x 0 and an up-down 14 wide: the buddy
                // shrinks to 86, and the up-down takes x 86 to 99 at the buddy's top and height.
                widget->setGeometry(b.right() + 1 - w, b.top(), w, b.height());
            }
        }
        items.push_back(std::move(item));
    }
}

std::vector<DialogItem*> DialogState::GroupOf(const DialogItem* item) const
{
    const auto it = std::find_if(items.begin(), items.end(), [item](const auto& p) { return p.get() == item; });
    if (it == items.end()) return {};
    // The group reaches back to the nearest item with WS_GROUP, this item included, and forward up
    // to but not including the next one. With A marked WS_GROUP, then B and C, and D marked again,
    // C's group is A, B and C.
    auto first = it;
    while (first != items.begin() && !((*first)->Style() & WS_GROUP)) --first;
    auto last = it + 1;
    while (last != items.end() && !((*last)->Style() & WS_GROUP)) ++last;
    std::vector<DialogItem*> group;
    for (auto p = first; p != last; ++p) group.push_back(p->get());
    return group;
}

DialogItem* DialogState::ItemOf(const QWidget* widget) const
{
    for (const auto& item : items)
        if (item->GetWidget() == widget) return item.get();
    return nullptr;
}

DialogItem* DialogState::FirstTabStop() const
{
    for (const auto& item : items)
        if ((item->Style() & WS_TABSTOP) && item->CanTakeFocus()) return item.get();
    return nullptr;
}

DialogItem* DialogState::DefaultButton() const
{
    for (const auto& item : items)
        if (item->Kind() == ItemKind::PushButton && (item->Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return item.get();
    return nullptr;
}

void DialogState::CheckRadio(DialogItem* radio) const
{
    // Every radio button in the group is set, so only the clicked one ends up checked.
    for (DialogItem* other : radio->RadioGroup()) ButtonOf(other)->setChecked(other == radio);
}

bool DialogItem::CanTakeFocus() const
{
    const QWidget* w = GetWidget();
    const bool focusable = m_kind == ItemKind::PushButton || m_kind == ItemKind::CheckBox ||
                           m_kind == ItemKind::RadioButton || m_kind == ItemKind::Edit ||
                           m_kind == ItemKind::DropDownList || m_kind == ItemKind::ListBox;
    // Group boxes, labels, pictures and up-downs never take the focus; the other kinds do only
    // when they exist, are enabled and are not hidden.
    return focusable && w && w->isEnabled() && !w->isHidden();
}

std::vector<DialogItem*> DialogItem::RadioGroup() const
{
    std::vector<DialogItem*> radios;
    // The WS_GROUP span may include other kinds of control; only radio buttons are kept, in
    // template order.
    for (DialogItem* item : m_pState->GroupOf(this))
        if (item->Kind() == ItemKind::RadioButton) radios.push_back(item);
    return radios;
}

LRESULT DialogItem::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = GetWidget();
    // Check messages reach only checkable buttons, so a push button falls through to the base;
    // BM_SETCHECK checks the button only for exactly BST_CHECKED.
    if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isCheckable()) {
        if (message == BM_GETCHECK) return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        if (message == BM_SETCHECK) {
            button->setChecked(wParam == BST_CHECKED);
            return 0;
        }
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        switch (message) {
        case CB_ADDSTRING:
            list->addItem(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
            return list->count() - 1;
        case CB_GETCOUNT: return list->count();
        case CB_GETCURSEL: return list->currentIndex() < 0 ? CB_ERR : list->currentIndex();
        case CB_SETCURSEL: {
            const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
            const bool valid = index >= 0 && index < list->count();
            list->setCurrentIndex(valid ? index : -1);
            return valid ? index : CB_ERR;
        }
        default: break;
        }
    }
    // Any message outside LB_ADDSTRING..LB_FINDSTRINGEXACT goes on to the base handler.
    if (auto* list = qobject_cast<QListWidget*>(w); list && message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT)
        return ListBoxMessage(list, message, wParam, lParam);
    if (auto* upDown = dynamic_cast<UpDownWidget*>(w)) {
        switch (message) {
        case UDM_SETRANGE:
            // Both halves are read as signed 16-bit values: the high word is the lower bound and
            // the low word the upper.
            upDown->SetRange(static_cast<short>(HIWORD(lParam)), static_cast<short>(LOWORD(lParam)));
            return 0;
        // Packed back the same way: the upper bound in the low word, the lower bound in the high
        // word.
        case UDM_GETRANGE: return MAKELONG(upDown->Upper(), upDown->Lower());
        case UDM_SETPOS: return upDown->SetPos(static_cast<short>(LOWORD(lParam)));
        case UDM_GETPOS: {
            const std::optional<int> pos = upDown->Pos();
            // A high word of 1, with 0 in the low word, marks that there is no position.
            return pos ? MAKELONG(*pos, 0) : MAKELONG(0, 1);
        }
        default: break;
        }
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

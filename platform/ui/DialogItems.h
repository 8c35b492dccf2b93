#pragma once
// Window-layer internal: the controls of a dialog built from its template, and what a running
// dialog keeps of them.
#include <QFont>
#include <QRect>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/DlgTemplate.h"
#include "platform/ui/Dialog.h"

class QDialog;
struct DialogState;

enum class ItemKind { PushButton, CheckBox, RadioButton, GroupBox, Label, Picture, Edit, DropDownList, UpDown, ListBox };

// The kind of control a template entry asks for; nothing for a class or style this layer does
// not build.
std::optional<ItemKind> ItemKindOf(const DlgItem& entry);

// One control of a running dialog.
class DialogItem : public CWnd {
public:
    DialogItem(DialogState* pState, ItemKind kind, DWORD dwStyle) : m_pState(pState), m_kind(kind), m_dwStyle(dwStyle) {}

    BOOL Attach(QWidget* widget, CDialog* pDlg, UINT nID) { return AttachWidget(widget, pDlg, nID, nullptr); }
    ItemKind Kind() const { return m_kind; }
    DWORD Style() const { return m_dwStyle; }
    // A control the user can put the focus on (by Tab only when it is a tab stop).
    bool CanTakeFocus() const;
    // The radio buttons of the group this one belongs to, in template order.
    std::vector<DialogItem*> RadioGroup() const;

protected:
    // Button, combo-box and up-down messages.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    DialogState* m_pState;
    ItemKind m_kind;
    DWORD m_dwStyle;
};

// Dialog units of the dialog's font: a quarter of its average character width across, an eighth
// of its height down.
struct DialogUnits {
    int nBaseX;
    int nBaseY;
    QRect ToPixels(int x, int y, int cx, int cy) const;
};
QFont DialogFont(const DlgTemplateInfo& t);
DialogUnits DialogUnitsOf(const QFont& font);

struct DialogState {
    std::vector<std::unique_ptr<DialogItem>> items;  // template order
    bool bEnded = false;

    // Makes each control of the template, in order, inside the dialog's widget.
    void Build(CDialog& dlg, QDialog* dialog, const DlgTemplateInfo& t, const DialogUnits& units);
    // The controls from the start of item's group (a WS_GROUP control) up to the next one.
    std::vector<DialogItem*> GroupOf(const DialogItem* item) const;
    DialogItem* ItemOf(const QWidget* widget) const;
    DialogItem* FirstTabStop() const;
    DialogItem* DefaultButton() const;
    // Checks a radio button and clears the others of its group, as a click does.
    void CheckRadio(DialogItem* radio) const;
};

// The integer a control's text holds: an optional sign and digits, blanks around them; nothing
// for any other text or a number beyond int.
std::optional<int> ParseDialogInt(const CString& text);

// The keys the dialog manager handles: Enter for the default (or the focused) push button,
// Escape for Cancel, arrows within a group.
void InstallDialogKeys(CDialog& dlg, DialogState& state, QDialog* dialog);

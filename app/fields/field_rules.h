// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the entry fields: the key filter that accepts or drops each
// typed character, the change rule that flags an out-of-range value and locks
// a partner field, the leave rule that keeps the focus in a field beyond its
// limit, and SelectAll on entering a field. In the main window one table row
// per field says which rule each of its ten fields runs; the other windows
// give their fields' rules as functions. The handlers below are shared by all
// fields of every window, for every way text comes in.
#pragma once

#include <QClipboard>
#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <vector>

#include "reduction/entry_rules.h"

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QShortcutEvent;
class QLineEdit;
class QMenu;

namespace tohlu {

// The background of a field locked by its partner: looks disabled and differs
// from the normal and the out-of-range colours.
QColor LockedColour(const QPalette& windowPalette);
// The text a locked field keeps, readable on the locked colour.
QColor LockedTextColour(const QPalette& windowPalette);
inline QColor OutOfRangeColour()
{
    return QColor(255, 0, 0);
}
inline QString OutOfRangeMessage()
{
    return QStringLiteral("Out of Range");
}

// How the rules speak to the navigator: the system beep, and the modal
// message box, which returns when it is closed.
struct FieldVoice {
    std::function<void()> beep;
    std::function<void(const QString&)> message;
};

class FieldRules;

// The rules of a field of a window other than the main one.
struct EntryFieldRules {
    const char* field;         // the control: "txtHsDeg"
    const char* partner = "";  // the other field of a pair, or none
    // The key filter: whether the field takes the character code typed where
    // its selection starts (the caret when nothing is selected).
    std::function<bool(const QLineEdit& edit, int16_t code)> accepts;
    // The change rule, run on each change of the text by any way in; it
    // flags through the rules (Flag, Paint, LockPair).
    std::function<void(FieldRules& rules, QLineEdit& edit, QLineEdit* partner)> change;
    // The leave rule: true keeps the focus in the field. A field it holds
    // that the change rule has not flagged is flagged then, so that the
    // navigator hears why the focus stays.
    std::function<bool(const QLineEdit& edit, const QLineEdit* partner)> holds;
};

class FieldRules : public QObject {
    Q_OBJECT

public:
    // Attaches the rules to the ten fields of the main window and watches
    // every control of the window for moves of the focus.
    FieldRules(QWidget& window, FieldVoice voice);
    // The same for the fields of another window, each with its rules.
    FieldRules(QWidget& window, FieldVoice voice, std::vector<EntryFieldRules> fields);
    ~FieldRules() override;

    // Runs the field's change rule again (a list it reads has changed).
    void Recheck(QLineEdit& edit);

    // What a change rule does: paint the field out of range and give the
    // message, paint it a colour, lock it; and the locking rule of a pair
    // (the minutes locked while the degrees stand at the limit, the degrees
    // flagged when outOfRange).
    void Flag(QLineEdit& edit);
    void Paint(QLineEdit& edit, const QColor& colour);
    void Lock(QLineEdit& edit);
    QColor NormalColour() const;
    void LockPair(QLineEdit& degrees, QLineEdit& minutes, double limit, bool outOfRange);

    // The leave rule of the field that holds the focus: false keeps the
    // focus there, and whatever asked for the move must not act.
    bool FocusMayLeave();

    // An edit asked for by an assistive tool: the text from start to end
    // replaced by text, as a keyboard would make it (select the range, then
    // Delete or type each character). Only the field that has the focus and
    // is not locked takes it; any other refuses it with a beep.
    void AssistiveEdit(QLineEdit& edit, int start, int end, const QString& text);

    // Puts the edit commands of a field at the top of a menu opened on it:
    // Cut, Copy, Paste and Select All, each offered only when the field
    // allows it (something selected, text to paste, text to select). False,
    // and nothing added, for a control that is no field or a locked field.
    bool AddEditCommands(QMenu& menu, QWidget* control);
    // The edit commands of a field in a menu of their own, opened at
    // globalPos (a right click, the menu keys) and gone once closed; false,
    // and no menu, where AddEditCommands adds none.
    bool PopupEditCommands(QWidget* control, const QPoint& globalPos);
    // Whether a key opens the menu of the control that has the focus.
    static bool IsMenuKey(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Field {
        EntryFieldRules rules;
        QLineEdit* edit;
        QLineEdit* partner;
        bool flagWhenHeld;  // the leave rule's limit is not the change rule's
    };

    void Attach(const std::vector<EntryFieldRules>& fields, bool flagWhenHeld);

    const Field* Find(const QObject* object) const;
    // A press on target may move the focus away from where it is.
    bool PressMayLeave(const QWidget* target);

    // One handler for each kind of event the rules watch; true drops the
    // event.
    bool OnShortcutOverride(QKeyEvent& key);
    bool OnKeyPress(const Field& f, QKeyEvent& key);
    void OnInputMethod(const Field& f, const QInputMethodEvent& event);
    void OnFocusIn(const Field& f, Qt::FocusReason reason);
    void OnFocusOut(const Field& f, Qt::FocusReason reason);
    bool TakeBackRefusedPress();
    bool OnMouseButton(const Field& f, const QMouseEvent& mouse);
    // True when the access key has been dealt with: dropped, as the focus
    // may not leave, or its command run.
    bool OnShortcut(QWidget& command, const QShortcutEvent& shortcut);

    // Text that comes other than by key presses, typed a character at a time
    // through the field's key filter, each with its change rule. A refused
    // character beeps, and then is passed over or ends the typing.
    enum class OnRefusal { PassOver, Stop };
    void Type(const Field& f, const QString& text, OnRefusal onRefusal);
    // The clipboard's text (or the X selection's) typed into the field that
    // has the focus; a field without it, or locked, takes nothing.
    void Paste(const Field& f, QClipboard::Mode mode);

    // The four handlers every field runs.
    // Whether the field's key filter accepts the character code.
    bool KeyPress(const Field& f, int16_t keyAscii);
    void Change(const Field& f);
    // Whether the leave rule keeps the focus in the field.
    bool Validate(const Field& f);
    void GotFocus(const Field& f);

    // The main window's change rules.
    void RangeRule(const FieldRule& rule, QLineEdit& field);
    void LockingRule(const FieldRule& rule, QLineEdit& degrees, QLineEdit& minutes);
    void HoDegreesRule(const FieldRule& rule, QLineEdit& hoDeg, QLineEdit& hoMin);
    void HoMinutesRule(const FieldRule& rule, QLineEdit& hoMin, QLineEdit& hoDeg);

    static void SelectAll(QLineEdit& edit);

    QWidget& window_;
    FieldVoice voice_;
    // A field's colour in range: the main window's own colour there, the
    // desktop's colour of a field elsewhere.
    QPalette::ColorRole normalRole_ = QPalette::Window;
    // The keys of the window's own commands act in its fields (the other
    // windows'); in the main window every control key meets the filter.
    bool windowKeysInFields_ = false;
    std::vector<Field> fields_;
    QPointer<QLineEdit> pressRefused_;
    QPointer<QLineEdit> focusingClick_;  // the field a click has just entered
    // Where the focus was when the last press reached the window, before it
    // moved to the control pressed.
    QPointer<QWidget> focusBeforePress_;
};

}  // namespace tohlu

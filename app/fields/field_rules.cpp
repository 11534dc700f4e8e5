// SPDX-License-Identifier: GPL-3.0-or-later
#include "fields/field_rules.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <optional>

#include "reduction/entries.h"
#include "reduction/field_value.h"

namespace tohlu {

namespace {

double Value(const QLineEdit& edit)
{
    return FieldValue(edit.text().toStdString());
}

// Alt and Meta combinations belong to the access keys and the desktop: in a
// field they type nothing, and reach no key filter.
bool IsAltOrMetaKey(const QKeyEvent& event)
{
    return event.modifiers() & (Qt::AltModifier | Qt::MetaModifier);
}

// The character code that a key event types, as the key-press handler of a
// field sees it, or nothing for a key that types no character (arrows, Home,
// End, Delete, Tab, Insert, Alt or Meta combinations).
std::optional<int16_t> CharacterCode(const QKeyEvent& event)
{
    if (IsAltOrMetaKey(event)) return std::nullopt;
    const bool control = event.modifiers() & Qt::ControlModifier;
    const int key = event.key();
    switch (key) {
        case Qt::Key_Backspace:
            return int16_t(control ? 127 : 8);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return int16_t(control ? 10 : 13);
        case Qt::Key_Escape:
            return int16_t(27);
        default:
            break;
    }
    if (control) {
        // Ctrl+A is 1 ... Ctrl+V is 22 ... Ctrl+Z is 26; Ctrl+[ \ ] ^ _ are
        // 27 to 31.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return int16_t(key - Qt::Key_A + 1);
        switch (key) {
            case Qt::Key_BracketLeft:
                return int16_t(27);
            case Qt::Key_Backslash:
                return int16_t(28);
            case Qt::Key_BracketRight:
                return int16_t(29);
            case Qt::Key_AsciiCircum:
                return int16_t(30);
            case Qt::Key_Underscore:
                return int16_t(31);
            default:
                return std::nullopt;
        }
    }
    // Every character a key types goes to the filter, invisible and private
    // ones too (a joiner, an emoji's first half); only the control codes
    // that keys such as Delete carry as text type nothing.
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control) return std::nullopt;
    // The keypad's decimal key types the point whatever the layout: a
    // German one makes it a comma.
    if ((event.modifiers() & Qt::KeypadModifier) && text == QLatin1String(",")) return '.';
    return int16_t(text.at(0).unicode());
}

// The keys that paste on this desktop (Ctrl+V, Shift+Insert, and on X11 the
// Paste key of Sun keyboards), and the Paste key of multimedia keyboards.
bool IsPasteKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Paste) || event.key() == Qt::Key_Paste;
}

// Of the keys that type no character, those a field may act on: caret moves
// and selection (with Shift or Ctrl) and Delete; and the menu keys, which the
// field leaves to the window. Shift+Delete cuts, and Shift+Insert, the paste,
// cut, undo and redo keys of other keyboards are none of these.
bool FieldHears(const QKeyEvent& event)
{
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    switch (event.key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Menu:
            return true;
        case Qt::Key_Delete:
            return !shift;
        case Qt::Key_F10:
            return shift;
        default:
            return false;
    }
}

}  // namespace

QColor LockedColour(const QPalette& windowPalette)
{
    const QColor normal = windowPalette.color(QPalette::Window);
    for (const QColor& c : {windowPalette.color(QPalette::Midlight),
                            windowPalette.color(QPalette::Mid), normal.darker(125)}) {
        if (c != normal && c != OutOfRangeColour()) return c;
    }
    return QColor(Qt::gray);
}

QColor LockedTextColour(const QPalette& windowPalette)
{
    // Between the normal text and the locked colour: dimmer than the text of
    // an open field, and as readable on a dark desktop as on a light one.
    const QColor text = windowPalette.color(QPalette::Active, QPalette::Text);
    const QColor locked = LockedColour(windowPalette);
    auto mix = [](int a, int b) { return (13 * a + 7 * b) / 20; };
    return QColor(mix(text.red(), locked.red()), mix(text.green(), locked.green()),
                  mix(text.blue(), locked.blue()));
}

FieldRules::FieldRules(QWidget& window, FieldVoice voice)
    : QObject(&window), window_(window), voice_(std::move(voice))
{
    // Each row's rules, as functions of the row.
    std::vector<EntryFieldRules> fields;
    for (const FieldRule& rule : FieldRuleTable()) {
        const FieldRule* r = &rule;
        fields.push_back({rule.field, rule.partner,
                          [r](const QLineEdit& edit, int16_t code) {
                              // The start of the selection, or the caret when nothing is selected.
                              const int selectionStart = edit.hasSelectedText()
                                                             ? edit.selectionStart()
                                                             : edit.cursorPosition();
                              return KeyFilterAccepts(r->filter, code,
                                                      edit.text().contains(QLatin1Char('.')),
                                                      selectionStart);
                          },
                          [r](FieldRules& rules, QLineEdit& edit, QLineEdit* partner) {
                              switch (r->change) {
                                  case ChangeRule::Range:
                                      rules.RangeRule(*r, edit);
                                      break;
                                  case ChangeRule::Locking:
                                      rules.LockingRule(*r, edit, *partner);
                                      break;
                                  case ChangeRule::HoDegrees:
                                      rules.HoDegreesRule(*r, edit, *partner);
                                      break;
                                  case ChangeRule::HoMinutes:
                                      rules.HoMinutesRule(*r, edit, *partner);
                                      break;
                              }
                          },
                          [r](const QLineEdit& edit, const QLineEdit*) {
                              return HoldsTheFocus(*r, Value(edit));
                          }});
    }
    Attach(fields, false);
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        const FieldRule& rule = FieldRuleTable()[k];
        QLineEdit* edit = fields_[k].edit;
        edit->setMaxLength(rule.maxLength);
        edit->setToolTip(QString::fromUtf8(rule.tooltip));
        edit->setAccessibleName(QString::fromUtf8(rule.name));
    }
}

FieldRules::FieldRules(QWidget& window, FieldVoice voice, std::vector<EntryFieldRules> fields)
    : QObject(&window),
      window_(window),
      voice_(std::move(voice)),
      normalRole_(QPalette::Base),
      windowKeysInFields_(true)
{
    Attach(fields, true);
}

void FieldRules::Attach(const std::vector<EntryFieldRules>& fields, bool flagWhenHeld)
{
    auto edit = [this](const char* name) {
        return *name ? window_.findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
    };
    fields_.reserve(fields.size());
    for (const EntryFieldRules& rules : fields)
        fields_.push_back({rules, edit(rules.field), edit(rules.partner), flagWhenHeld});

    // What a locked field keeps must stay readable on the locked colour.
    const QColor lockedText = LockedTextColour(window_.palette());
    for (const Field& f : fields_) {
        // Text reaches a field only as typed characters that its key filter
        // accepts: no drops, and no edit menu of Qt's own (the window's menu
        // puts the rules' edit commands above its own). Paste types what it
        // brings; compose sequences, dead keys and input methods still
        // compose, and what they commit meets the filter.
        f.edit->setAttribute(Qt::WA_InputMethodEnabled, true);
        f.edit->setAcceptDrops(false);
        f.edit->setDragEnabled(false);
        f.edit->setContextMenuPolicy(Qt::NoContextMenu);
        QPalette pal = f.edit->palette();
        pal.setColor(QPalette::Disabled, QPalette::Text, lockedText);
        f.edit->setPalette(pal);
        // textChanged comes for typing, pasting and setText alike, and at once,
        // so a rule that sets another field's text runs that field's rule nested.
        connect(f.edit, &QLineEdit::textChanged, this, [this, &f] { Change(f); });
    }

    // Every control of the window takes part in the leave check, whenever it
    // was made, so the rules watch the events of the whole application.
    QCoreApplication::instance()->installEventFilter(this);
}

void FieldRules::Recheck(QLineEdit& edit)
{
    if (const Field* f = Find(&edit)) Change(*f);
}

FieldRules::~FieldRules()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

const FieldRules::Field* FieldRules::Find(const QObject* object) const
{
    for (const Field& f : fields_)
        if (f.edit == object) return &f;
    return nullptr;
}

bool FieldRules::FocusMayLeave()
{
    const Field* f = Find(window_.focusWidget());
    return !f || !Validate(*f);
}

bool FieldRules::PressMayLeave(const QWidget* target)
{
    const QWidget* focus = window_.focusWidget();
    if (focus && target && (target == focus || focus->isAncestorOf(target))) return true;
    return FocusMayLeave();
}

bool FieldRules::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A click reaches the window before the control under it is given the
    // focus: that is where a press that would move the focus is dropped.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched == window_.windowHandle()) {
        const QPoint at = static_cast<QMouseEvent&>(*event).position().toPoint();
        focusBeforePress_ = window_.focusWidget();
        return !PressMayLeave(window_.childAt(at));
    }
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    if (type == QEvent::Shortcut)
        return OnShortcut(static_cast<QWidget&>(*watched), static_cast<QShortcutEvent&>(*event));
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        if (TakeBackRefusedPress()) return true;
    const Field* f = Find(watched);
    if (!f) return false;
    switch (type) {
        case QEvent::ShortcutOverride:
            return OnShortcutOverride(static_cast<QKeyEvent&>(*event));
        case QEvent::KeyPress:
            return OnKeyPress(*f, static_cast<QKeyEvent&>(*event));
        case QEvent::InputMethod:
            OnInputMethod(*f, static_cast<QInputMethodEvent&>(*event));
            return true;
        case QEvent::FocusIn:
            OnFocusIn(*f, static_cast<QFocusEvent&>(*event).reason());
            return false;
        case QEvent::FocusOut:
            OnFocusOut(*f, static_cast<QFocusEvent&>(*event).reason());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return OnMouseButton(*f, static_cast<QMouseEvent&>(*event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Text dropped from anywhere would skip the key filter.
            event->ignore();
            return true;
        default:
            return false;
    }
}

// A key that types a character belongs to the field's key filter, so no
// shortcut (Ctrl+V, Ctrl+C ...) may act on it first.
bool FieldRules::OnShortcutOverride(QKeyEvent& key)
{
    // Ctrl+Q is the window's, to quit, in a field too. The main window has no
    // other command on a key that types a character; the plot window's
    // (Escape to close, Ctrl+S, Ctrl+P, Ctrl+C) act from its fields as Ctrl+Q
    // does.
    if (key.key() == Qt::Key_Q && key.modifiers() == Qt::ControlModifier) return false;
    if (windowKeysInFields_) {
        const QKeySequence pressed(key.keyCombination());
        for (const QShortcut* command : window_.findChildren<QShortcut*>())
            if (command->isEnabled() && command->key().matches(pressed) == QKeySequence::ExactMatch)
                return false;
    }
    if (!CharacterCode(key) && !IsPasteKey(key)) return false;
    key.accept();
    return true;
}

bool FieldRules::OnKeyPress(const Field& f, QKeyEvent& key)
{
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
        !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return !FocusMayLeave();
    // Qt would insert the text of an Alt or Meta combination that is no
    // access key; no filter may let it in, and none is asked.
    if (IsAltOrMetaKey(key) && !key.text().isEmpty()) return true;
    if (IsPasteKey(key)) {
        Paste(f, QClipboard::Clipboard);
        return true;
    }
    const std::optional<int16_t> code = CharacterCode(key);
    // Of the keys that type nothing, the field hears only those that move
    // the caret or delete; cut, undo and redo keys never reach it.
    if (!code) return !FieldHears(key);
    if (!KeyPress(f, *code)) return true;
    // Ctrl+H types a backspace, which the field does not know as one.
    if (*code == kBackspace && key.key() != Qt::Key_Backspace) {
        f.edit->backspace();
        return true;
    }
    // The keypad's comma goes in as the point it was taken for.
    if (*code == '.' && key.text() != QLatin1String(".")) {
        f.edit->insert(QStringLiteral("."));
        return true;
    }
    return false;
}

// Composed characters, dead keys and input methods commit their text here
// rather than as key presses: each character meets the key filter as if
// typed, and only what it accepts goes in. Text an input method shows while
// composing (its preedit) is never shown in the field.
void FieldRules::OnInputMethod(const Field& f, const QInputMethodEvent& event)
{
    Type(f, event.commitString(), OnRefusal::PassOver);
}

void FieldRules::OnFocusIn(const Field& f, Qt::FocusReason reason)
{
    // Coming back from another window or a popup is no entry into the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    GotFocus(f);
    if (reason != Qt::MouseFocusReason) return;
    // A click places the caret after the focus arrives: select again once
    // the press has been handled. The release of that click would copy the
    // selection to the X primary selection, which is not the user's choice.
    QTimer::singleShot(0, f.edit, [this, &f] { GotFocus(f); });
    focusingClick_ = f.edit;
}

void FieldRules::OnFocusOut(const Field& f, Qt::FocusReason reason)
{
    focusingClick_ = nullptr;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (!Validate(f)) return;
    // A press sent straight to a control, not through the window, has moved
    // the focus before the rules hear of it: the press that follows is
    // dropped and the focus taken back. Any other move (an assistive tool
    // giving another control the focus) is taken back too.
    if (reason == Qt::MouseFocusReason) {
        pressRefused_ = f.edit;
    } else {
        QPointer<QLineEdit> back = f.edit;
        QTimer::singleShot(0, this, [back] {
            if (back) back->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool FieldRules::TakeBackRefusedPress()
{
    QLineEdit* back = pressRefused_;
    if (!back) return false;
    pressRefused_ = nullptr;
    back->setFocus(Qt::OtherFocusReason);
    return true;
}

bool FieldRules::OnMouseButton(const Field& f, const QMouseEvent& mouse)
{
    // Another button than the one that brought the focus.
    if (mouse.type() != QEvent::MouseButtonRelease && mouse.button() != Qt::LeftButton)
        focusingClick_ = nullptr;
    // The middle button pastes the X primary selection as typed, into the
    // field that already had the focus: a press that brings the focus pastes
    // nothing. Qt's own paste would skip the key filter.
    if (mouse.button() == Qt::MiddleButton) {
        const bool hadFocus =
            mouse.spontaneous() ? focusBeforePress_ == f.edit : f.edit->hasFocus();
        if (mouse.type() == QEvent::MouseButtonPress && hadFocus &&
            QGuiApplication::clipboard()->supportsSelection())
            Paste(f, QClipboard::Selection);
        return true;
    }
    if (mouse.type() == QEvent::MouseButtonRelease && mouse.button() == Qt::LeftButton &&
        focusingClick_ == f.edit) {
        focusingClick_ = nullptr;
        return true;
    }
    return false;
}

// An access key focuses and clicks its command at once, as a click does
// (Qt's own would show the button pressed for a tenth of a second first,
// and keep the keyboard user waiting).
bool FieldRules::OnShortcut(QWidget& command, const QShortcutEvent& shortcut)
{
    if (!FocusMayLeave()) return true;
    if (command.focusPolicy() & Qt::TabFocus) command.setFocus(Qt::ShortcutFocusReason);
    auto* button = qobject_cast<QAbstractButton*>(&command);
    if (!button || shortcut.isAmbiguous()) return false;
    button->click();
    return true;
}

void FieldRules::AssistiveEdit(QLineEdit& edit, int start, int end, const QString& text)
{
    const Field* f = Find(&edit);
    if (!f || !edit.hasFocus() || !edit.isEnabled()) {
        voice_.beep();
        return;
    }
    const int length = int(edit.text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    if (end > start) {
        edit.setSelection(start, end - start);
        // Delete takes the selection away; a typed character replaces it.
        if (text.isEmpty()) edit.del();
    } else {
        edit.setCursorPosition(start);
    }
    Type(*f, text, OnRefusal::PassOver);
}

bool FieldRules::AddEditCommands(QMenu& menu, QWidget* control)
{
    const Field* f = Find(control);
    if (!f || !f->edit->isEnabled()) return false;
    QLineEdit* edit = f->edit;
    // A command acts only on the field that still has the focus and is
    // open when it is chosen.
    auto act = [this, edit](auto command) {
        return [this, edit, command] {
            if (window_.focusWidget() == edit && edit->isEnabled()) command();
        };
    };
    const bool selected = edit->hasSelectedText();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const bool textToPaste = clip && clip->hasText() && !clip->text().isEmpty();

    QAction* cut = menu.addAction(tr("Cu&t"));
    cut->setObjectName(QStringLiteral("actionCut"));
    cut->setEnabled(selected);
    // Cut takes the selection away as Delete does, with the change rule.
    connect(cut, &QAction::triggered, edit, act([edit] {
                if (!edit->hasSelectedText()) return;
                edit->copy();
                edit->del();
            }));
    QAction* copy = menu.addAction(tr("&Copy"));
    copy->setObjectName(QStringLiteral("actionCopy"));
    copy->setEnabled(selected);
    connect(copy, &QAction::triggered, edit, act([edit] { edit->copy(); }));
    // Paste shows its key; Ctrl+C, Ctrl+X and Ctrl+A are characters that
    // the key filters refuse, so the other commands show none.
    QAction* paste =
        menu.addAction(tr("&Paste") + QLatin1Char('\t') +
                       QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
    paste->setObjectName(QStringLiteral("actionPaste"));
    paste->setEnabled(textToPaste);
    connect(paste, &QAction::triggered, edit, act([this, f] { Paste(*f, QClipboard::Clipboard); }));
    menu.addSeparator();
    QAction* all = menu.addAction(tr("Select &All"));
    all->setObjectName(QStringLiteral("actionSelectAll"));
    all->setEnabled(!edit->text().isEmpty());
    connect(all, &QAction::triggered, edit, act([edit] { SelectAll(*edit); }));
    return true;
}

bool FieldRules::PopupEditCommands(QWidget* control, const QPoint& globalPos)
{
    auto* menu = new QMenu(&window_);
    if (!AddEditCommands(*menu, control)) {
        delete menu;
        return false;
    }
    menu->setObjectName(QStringLiteral("fieldMenu"));
    // Gone once closed, however it closes; a command chosen in it runs first.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(globalPos);
    return true;
}

bool FieldRules::IsMenuKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Menu ||
           (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

void FieldRules::Paste(const Field& f, QClipboard::Mode mode)
{
    if (window_.focusWidget() != f.edit || !f.edit->isEnabled()) return;
    Type(f, QGuiApplication::clipboard()->text(mode), OnRefusal::Stop);
}

void FieldRules::Type(const Field& f, const QString& text, OnRefusal onRefusal)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A locked field takes no more.
        if (!f.edit->isEnabled()) return;
        const QChar c = text.at(i);
        // A character beyond the first plane is one key, and one refusal.
        if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()) continue;
        const auto code = static_cast<int16_t>(c.unicode());
        if (!KeyPress(f, code)) {
            if (onRefusal == OnRefusal::Stop) return;
            continue;
        }
        if (code == kBackspace)
            f.edit->backspace();
        else
            f.edit->insert(QString(c));
    }
}

// The four handlers.

// A refused character is dropped, and then the system beeps.
bool FieldRules::KeyPress(const Field& f, int16_t keyAscii)
{
    const bool accepted = f.rules.accepts(*f.edit, keyAscii);
    if (!accepted) voice_.beep();
    return accepted;
}

void FieldRules::Change(const Field& f)
{
    f.rules.change(*this, *f.edit, f.partner);
}

// The leave rule: the focus stays while the value lies beyond the field's
// limit. In the main window silent, as there the change rule has flagged
// every value the leave rule holds.
bool FieldRules::Validate(const Field& f)
{
    const bool held = f.rules.holds(*f.edit, f.partner);
    if (held && f.flagWhenHeld && f.edit->palette().color(QPalette::Base) != OutOfRangeColour())
        Flag(*f.edit);
    return held;
}

void FieldRules::GotFocus(const Field& f)
{
    SelectAll(*f.edit);
}

// Change rules. Each test reads the values afresh: a message box or a nested
// rule may come between two steps.

void FieldRules::RangeRule(const FieldRule& rule, QLineEdit& field)
{
    Paint(field, NormalColour());
    if (OutOfRange(rule, Value(field), 0)) Flag(field);
}

void FieldRules::LockingRule(const FieldRule& rule, QLineEdit& degrees, QLineEdit& minutes)
{
    LockPair(degrees, minutes, rule.limit, OutOfRange(rule, Value(degrees), Value(minutes)));
}

void FieldRules::LockPair(QLineEdit& degrees, QLineEdit& minutes, double limit, bool outOfRange)
{
    if (Value(degrees) != limit) minutes.setEnabled(true);
    if (Value(degrees) == limit) Lock(minutes);
    Paint(degrees, NormalColour());
    if (outOfRange) Flag(degrees);
    // Above the limit the minutes keep whatever colour they had.
    if (Value(degrees) < limit) Paint(minutes, NormalColour());
}

void FieldRules::HoDegreesRule(const FieldRule& rule, QLineEdit& hoDeg, QLineEdit& hoMin)
{
    const double limit = rule.limit;
    Paint(hoDeg, NormalColour());
    Paint(hoMin, NormalColour());
    if (OutOfRange(rule, Value(hoDeg), Value(hoMin))) Flag(hoDeg);
    // Unlike the locking rule, the minutes are locked after the message, and
    // above the limit their enabled state is left as it was.
    if (Value(hoDeg) == limit) Lock(hoMin);
    if (Value(hoDeg) < limit) {
        Paint(hoMin, NormalColour());
        hoMin.setEnabled(true);
    }
}

void FieldRules::HoMinutesRule(const FieldRule& rule, QLineEdit& hoMin, QLineEdit& hoDeg)
{
    Paint(hoMin, NormalColour());
    if (OutOfRange(rule, Value(hoMin), Value(hoDeg))) Flag(hoMin);
    // A negative altitude is the minutes alone: the degrees are emptied (which
    // runs their rule at once, where they held text) and locked.
    if (Value(hoMin) < 0) {
        hoDeg.setText(QString());
        Paint(hoDeg, LockedColour(window_.palette()));
        hoDeg.setEnabled(false);
    }
    if (Value(hoMin) >= 0) {
        hoDeg.setEnabled(true);
        Paint(hoDeg, NormalColour());
    }
}

// Got focus: typing then replaces the whole entry.
void FieldRules::SelectAll(QLineEdit& edit)
{
    edit.setSelection(0, int(edit.text().length()));
}

void FieldRules::Flag(QLineEdit& edit)
{
    Paint(edit, OutOfRangeColour());
    voice_.message(OutOfRangeMessage());
}

void FieldRules::Lock(QLineEdit& edit)
{
    edit.setEnabled(false);
    Paint(edit, LockedColour(window_.palette()));
}

void FieldRules::Paint(QLineEdit& edit, const QColor& colour)
{
    // Every colour group, so that a disabled field shows its colour too.
    QPalette pal = edit.palette();
    pal.setColor(QPalette::Base, colour);
    edit.setPalette(pal);
}

QColor FieldRules::NormalColour() const
{
    return window_.palette().color(normalRole_);
}

}  // namespace tohlu

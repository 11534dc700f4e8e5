// SPDX-License-Identifier: GPL-3.0-or-later
#include "fields/field_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>

#include "fields/field_rules.h"
#include "fields/text_boundaries.h"

namespace tohlu {

namespace {

// A field's entry is out of range while the change rule paints it so. Qt 6.4
// has no invalid-entry state to tell it by, so the field's description
// (its tooltip, which screen readers speak with it) begins with the message.
bool PaintedOutOfRange(const QLineEdit& edit)
{
    return edit.palette().color(QPalette::Base) == OutOfRangeColour();
}

// Tells screen readers when a field is painted out of range and back, as a
// change of its description: the colour changes by a new palette.
class RangeWatch : public QObject {
public:
    explicit RangeWatch(QLineEdit* edit) : QObject(edit), flagged_(PaintedOutOfRange(*edit))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            const bool flagged = PaintedOutOfRange(*static_cast<QLineEdit*>(watched));
            if (flagged != flagged_ && QAccessible::isActive()) {
                QAccessibleEvent told(watched, QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&told);
            }
            flagged_ = flagged;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool flagged_;
};

class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit FieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        new RangeWatch(edit);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return Edit().text();
        if (t == QAccessible::Description && PaintedOutOfRange(Edit()))
            return OutOfRangeMessage() + QStringLiteral(". ") + QAccessibleWidget::text(t);
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            Edit(0, characterCount(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    // A field is known by its name, which says what the figure is ("Hs
    // degrees"); the caption beside it ("Hs", its access key) would be heard
    // instead, as Orca prefers a label to the name.
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto all = QAccessibleWidget::relations(match);
        all.removeIf([](const auto& r) { return r.second == QAccessible::Label; });
        return all;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.selectableText = true;
        return s;
    }

    // Reading, moving the caret and selecting: what the keys do.
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0 || !Edit().hasSelectedText()) return;
        *start = Edit().selectionStart();
        *end = *start + int(Edit().selectedText().size());
    }
    int selectionCount() const override { return Edit().hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0) Edit().deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0) Edit().setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit().cursorPosition(); }
    void setCursorPosition(int position) override { Edit().setCursorPosition(position); }
    QString text(int start, int end) const override
    {
        if (start > end) return QString();
        return Edit().text().mid(start, end - start);
    }
    // The pieces a reader asks for, answered at every offset (Qt's own
    // never returns for a word at the end of the text).
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override
    {
        return TextPieceAt(Edit().text(), Caret(offset), type, TextPiece::Before, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override
    {
        return TextPieceAt(Edit().text(), Caret(offset), type, TextPiece::After, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override
    {
        return TextPieceAt(Edit().text(), Caret(offset), type, TextPiece::At, start, end);
    }
    int characterCount() const override { return int(Edit().text().size()); }
    QRect characterRect(int offset) const override
    {
        const QString all = Edit().text();
        if (offset < 0 || offset >= all.size()) return QRect();
        // The fields are short, left-aligned and never scrolled: a character
        // stands where the text before it ends.
        const QFontMetrics fm(Edit().font());
        const QRect inside = Edit().contentsRect().marginsRemoved(Edit().textMargins());
        const int x = inside.left() + kTextMargin + fm.horizontalAdvance(all.left(offset));
        const int y = inside.top() + (inside.height() - fm.height()) / 2;
        const QRect r(x, y, fm.horizontalAdvance(all.mid(offset, 1)), fm.height());
        return QRect(Edit().mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit().cursorPositionAt(Edit().mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { Edit().setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override
    {
        // One run without attributes covers the whole text: a reader that
        // reads a line run by run (Orca, by language) reads all of it.
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // Editing: as the keyboard would.
    void deleteText(int start, int end) override { Edit(start, end, QString()); }
    void insertText(int offset, const QString& text) override { Edit(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override { Edit(start, end, text); }

private:
    static constexpr int kTextMargin = 2;  // a line edit's own, inside its frame

    QLineEdit& Edit() const { return *static_cast<QLineEdit*>(widget()); }
    int Caret(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    // The edit is made once the tool's call has returned: a message box that
    // it may open must not hold the tool waiting.
    void Edit(int start, int end, const QString& text)
    {
        auto* rules =
            Edit().window()->findChild<FieldRules*>(QString(), Qt::FindDirectChildrenOnly);
        if (!rules) return;
        QPointer<QLineEdit> edit = &Edit();
        QMetaObject::invokeMethod(
            rules,
            [rules, edit, start, end, text] {
                if (edit) rules->AssistiveEdit(*edit, start, end, text);
            },
            Qt::QueuedConnection);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QLineEdit") || !object) return nullptr;
    if (object->property(kEntryFieldProperty).toBool())
        return new FieldAccessible(static_cast<QLineEdit*>(object));
    for (const FieldRule& rule : FieldRuleTable())
        if (object->objectName() == QLatin1String(rule.field))
            return new FieldAccessible(static_cast<QLineEdit*>(object));
    return nullptr;
}

}  // namespace

void InstallFieldAccessibility()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

}  // namespace tohlu

// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include "fields/text_boundaries.h"
#include "worksheet_view.h"

namespace {

// The worksheet reads as read-only text, line by line and character by
// character. It takes no focus, so it has no caret and no selection of its
// own; where its characters stand on screen is not told.
class WorksheetAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit WorksheetAccessible(QWidget* view)
        : QAccessibleWidget(view, QAccessible::EditableText), announced_(Text())
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return Text();
        return QAccessibleWidget::text(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        return Text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    // Reading by piece, at every offset (Qt's own never returns for a word
    // at the end of the text).
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override
    {
        return tohlu::TextPieceAt(Text(), offset, type, tohlu::TextPiece::Before, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override
    {
        return tohlu::TextPieceAt(Text(), offset, type, tohlu::TextPiece::After, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override
    {
        return tohlu::TextPieceAt(Text(), offset, type, tohlu::TextPiece::At, start, end);
    }

    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        // One run without attributes covers the whole text.
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // A change of the printed text; the announcement waits for the event
    // loop, when the whole worksheet (or the erasure) is done.
    void Changed()
    {
        if (pending_) return;
        pending_ = true;
        QWidget* view = widget();
        QTimer::singleShot(0, view, [view] {
            if (auto* sheet =
                    dynamic_cast<WorksheetAccessible*>(QAccessible::queryAccessibleInterface(view)))
                sheet->Announce();
        });
    }

private:
    QString Text() const { return static_cast<const WorksheetView*>(widget())->Text(); }

    void Announce()
    {
        pending_ = false;
        const QString now = Text();
        // A worksheet printed again is heard again, as the press that printed
        // it expects; an erasure of nothing is not heard.
        if (now.isEmpty() && announced_.isEmpty()) return;
        if (announced_.isEmpty()) {
            QAccessibleTextInsertEvent printed(widget(), 0, now);
            QAccessible::updateAccessibility(&printed);
        } else if (now.isEmpty()) {
            QAccessibleTextRemoveEvent erased(widget(), 0, announced_);
            QAccessible::updateAccessibility(&erased);
        } else {
            QAccessibleTextUpdateEvent replaced(widget(), 0, announced_, now);
            QAccessible::updateAccessibility(&replaced);
        }
        announced_ = now;
    }

    QString announced_;  // the text as screen readers last heard of it
    bool pending_ = false;
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("WorksheetView")) return new WorksheetAccessible(w);
    // A plain widget that is a window is a frame, named by its title.
    if (className == QLatin1String("QWidget") && w->isWindow())
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

void LabelLists(QWidget* window)
{
    for (QComboBox* list : window->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        if (list->accessibleName().isEmpty()) continue;
        auto* label = new QLabel(list->accessibleName(), window);
        label->setObjectName(list->objectName() + QStringLiteral("Name"));
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(list);
        label->hide();
    }
}

void AnnounceWorksheet(QWidget* view)
{
    if (!QAccessible::isActive()) return;
    if (auto* sheet =
            dynamic_cast<WorksheetAccessible*>(QAccessible::queryAccessibleInterface(view)))
        sheet->Changed();
}

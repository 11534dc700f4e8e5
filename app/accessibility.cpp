#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

#include "worksheet_view.h"

namespace {

// The worksheet is a static text whose value is the printed lines.
class WorksheetAccessible : public QAccessibleWidget {
public:
    explicit WorksheetAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return static_cast<const WorksheetView*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

// On Linux Qt announces a list by its current item and expects a label to
// name it; the N/S and W/E lists have no label of their own, so they are
// announced by their accessible names ("Declination name") with the item as
// the value.
class NameListAccessible : public QAccessibleWidget {
public:
    explicit NameListAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return widget()->accessibleName();
        if (t == QAccessible::Value) return static_cast<const QComboBox*>(widget())->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("WorksheetView")) return new WorksheetAccessible(w);
    if (className == QLatin1String("QComboBox")) return new NameListAccessible(w);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
}

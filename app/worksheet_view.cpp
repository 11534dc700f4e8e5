#include "worksheet_view.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

#include "window_surface.h"

WorksheetView::WorksheetView(const WindowSurface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface), copy_(new QAction(tr("Copy worksheet"), this))
{
    setObjectName(QStringLiteral("worksheetView"));
    setAccessibleName(tr("Worksheet"));
    setFocusPolicy(Qt::NoFocus);
    copy_->setObjectName(QStringLiteral("actionCopyWorksheet"));
    copy_->setEnabled(false);
    connect(copy_, &QAction::triggered, this, &WorksheetView::CopyWorksheet);
}

QString WorksheetView::Text() const
{
    return QString::fromStdString(surface_.Text());
}

void WorksheetView::SurfaceChanged()
{
    copy_->setEnabled(!surface_.Empty());
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void WorksheetView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(copy_);
    menu.exec(event->globalPos());
}

void WorksheetView::CopyWorksheet()
{
    if (surface_.Empty()) return;
    QGuiApplication::clipboard()->setText(Text());
}

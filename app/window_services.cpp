// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_services.h"

#include <QApplication>
#include <QMessageBox>

void DesktopServices::Message(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tohlu"), text, QMessageBox::Ok, parent);
    box.exec();
}

void DesktopServices::Beep()
{
    QApplication::beep();
}

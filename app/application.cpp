#include "application.h"

#include <QApplication>

#include "fonts.h"

void PrepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("Tohlu"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    LoadTahoma();
}

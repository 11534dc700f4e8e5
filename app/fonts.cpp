// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

void LoadTahoma()
{
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return;
    for (const char* path :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"})
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0) return;
}

QFont WindowFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

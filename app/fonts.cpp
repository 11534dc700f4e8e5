// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#ifdef Q_OS_WIN
#include <QSettings>
#endif

void LoadTahoma()
{
#ifndef Q_OS_WIN
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) return;
    for (const char* path :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"})
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0) return;
#endif
}

void UseSystemFontSubstitutes()
{
#ifdef Q_OS_WIN
    QSettings list(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows "
                                  "NT\\CurrentVersion\\FontSubstitutes"),
                   QSettings::NativeFormat);
    for (const QString& name : list.childKeys()) {
        // "Arial CE,238": a name for one character set only.
        if (name.contains(QLatin1Char(','))) continue;
        const QString font = list.value(name).toString().section(QLatin1Char(','), 0, 0);
        if (!font.isEmpty()) QFont::insertSubstitution(name, font);
    }
#endif
}

QFont WindowFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setWeight(QFont::Normal);
#ifndef Q_OS_WIN
    // Where Tahoma is missing, a sans-serif rather than the default face.
    // Windows always has it, and there the hint gives Tahoma a line taller
    // than the layout was made for (its negative leading dropped).
    font.setStyleHint(QFont::SansSerif);
#endif
    return font;
}

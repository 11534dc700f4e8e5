// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

void ShowGuide(QWidget* window)
{
    // The page is built into the window's library, which the linker would
    // leave out unless asked for.
    Q_INIT_RESOURCE(guide);
    auto* guide = window->findChild<QDialog*>(QStringLiteral("guide"), Qt::FindDirectChildrenOnly);
    if (!guide) {
        guide = new QDialog(window);
        guide->setObjectName(QStringLiteral("guide"));
        guide->setWindowTitle(QCoreApplication::translate("Guide", "Tohlu Guide"));
        auto* text = new QTextBrowser(guide);
        text->setObjectName(QStringLiteral("guideText"));
        text->setOpenExternalLinks(true);
        QFile page(QStringLiteral(":/guide.md"));
        if (page.open(QIODevice::ReadOnly)) text->setMarkdown(QString::fromUtf8(page.readAll()));
        auto* layout = new QVBoxLayout(guide);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
        guide->resize(760, 640);
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
}

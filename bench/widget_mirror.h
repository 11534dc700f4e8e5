// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under opening a window: the same widgets, made bare. A shown
// window is described (each widget's Qt class, place, text, items and font
// where one was set) and written to a file; the floor reads the file and
// makes plain Qt widgets of those classes at those places, with no layout,
// no rules and no painting of its own (a widget of the program's own class
// becomes the Qt class it is made from, or an empty QWidget; a group box
// keeps its frame and title, and its widgets inside). Read from a file so that the floor program
// runs none of the program's code, and is never stale beside the window.
#pragma once

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace tohlu::bench {

struct WidgetCopy {
    // QLabel, QLineEdit, QComboBox, QPushButton, QPlainTextEdit, QGroupBox or QWidget
    QString kind;
    int parent = -1;
    QRect geometry;
    QString text;
    QStringList items;
    bool ownFont = false;
    QFont font;
    int alignment = 0;
    bool wordWrap = false, autoFill = false;
};

inline QDataStream& operator<<(QDataStream& s, const WidgetCopy& w)
{
    return s << w.kind << w.parent << w.geometry << w.text << w.items << w.ownFont << w.font
             << w.alignment << w.wordWrap << w.autoFill;
}

inline QDataStream& operator>>(QDataStream& s, WidgetCopy& w)
{
    return s >> w.kind >> w.parent >> w.geometry >> w.text >> w.items >> w.ownFont >> w.font >>
           w.alignment >> w.wordWrap >> w.autoFill;
}

// The window first, then its visible widgets, each after its parent. The
// inside of a composite widget (a list's, a text's scroll bars) is its own.
inline void Describe(const QWidget& w, int parent, std::vector<WidgetCopy>& out)
{
    WidgetCopy c;
    c.parent = parent;
    c.geometry = parent < 0 ? QRect(QPoint(), w.size()) : w.geometry();
    c.ownFont = w.testAttribute(Qt::WA_SetFont);
    c.font = w.font();
    c.autoFill = w.autoFillBackground();
    bool composite = true;
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        c.kind = QStringLiteral("QLabel");
        c.text = l->text();
        c.alignment = int(l->alignment());
        c.wordWrap = l->wordWrap();
    } else if (const auto* e = qobject_cast<const QLineEdit*>(&w)) {
        c.kind = QStringLiteral("QLineEdit");
        c.text = e->text();
        c.alignment = int(e->alignment());
    } else if (const auto* b = qobject_cast<const QComboBox*>(&w)) {
        c.kind = QStringLiteral("QComboBox");
        for (int i = 0; i < b->count(); ++i) c.items << b->itemText(i);
        c.alignment = b->currentIndex();
    } else if (const auto* p = qobject_cast<const QPushButton*>(&w)) {
        c.kind = QStringLiteral("QPushButton");
        c.text = p->text();
    } else if (const auto* t = qobject_cast<const QPlainTextEdit*>(&w)) {
        c.kind = QStringLiteral("QPlainTextEdit");
        c.text = t->toPlainText();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        c.kind = QStringLiteral("QGroupBox");
        c.text = g->title();
        composite = false;
    } else {
        c.kind = QStringLiteral("QWidget");
        composite = false;
    }
    const int self = int(out.size());
    out.push_back(c);
    if (composite) return;
    for (const QObject* child : w.children())
        if (const auto* cw = qobject_cast<const QWidget*>(child))
            if (!cw->isWindow() && cw->isVisibleTo(&w)) Describe(*cw, self, out);
}

inline bool WriteDescription(const QWidget& window, const QString& file)
{
    std::vector<WidgetCopy> widgets;
    Describe(window, -1, widgets);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QDataStream s(&f);
    s << window.windowTitle() << qint32(widgets.size());
    for (const WidgetCopy& w : widgets) s << w;
    return s.status() == QDataStream::Ok && f.flush();
}

struct Description {
    QString title;
    std::vector<WidgetCopy> widgets;
};

inline Description ReadDescription(const QString& file)
{
    Description d;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return d;
    QDataStream s(&f);
    qint32 count = 0;
    s >> d.title >> count;
    d.widgets.resize(std::size_t(count));
    for (WidgetCopy& w : d.widgets) s >> w;
    return d;
}

// The bare window of the description: made, not shown.
inline QWidget* MakeBare(const Description& d, QWidget* owner)
{
    std::vector<QWidget*> made;
    for (const WidgetCopy& c : d.widgets) {
        QWidget* parent = c.parent < 0 ? owner : made[std::size_t(c.parent)];
        QWidget* w = nullptr;
        if (c.kind == QLatin1String("QLabel")) {
            auto* l = new QLabel(c.text, parent);
            l->setAlignment(Qt::Alignment(c.alignment));
            l->setWordWrap(c.wordWrap);
            w = l;
        } else if (c.kind == QLatin1String("QLineEdit")) {
            auto* e = new QLineEdit(c.text, parent);
            e->setAlignment(Qt::Alignment(c.alignment));
            w = e;
        } else if (c.kind == QLatin1String("QComboBox")) {
            auto* b = new QComboBox(parent);
            b->addItems(c.items);
            b->setCurrentIndex(c.alignment);
            w = b;
        } else if (c.kind == QLatin1String("QPushButton")) {
            w = new QPushButton(c.text, parent);
        } else if (c.kind == QLatin1String("QPlainTextEdit")) {
            w = new QPlainTextEdit(c.text, parent);
        } else if (c.kind == QLatin1String("QGroupBox")) {
            w = new QGroupBox(c.text, parent);
        } else {
            w = new QWidget(parent, c.parent < 0 ? Qt::Window : Qt::WindowFlags());
        }
        if (c.ownFont) w->setFont(c.font);
        w->setAutoFillBackground(c.autoFill);
        if (c.parent < 0) {
            w->setWindowTitle(d.title);
            w->resize(c.geometry.size());
        } else {
            w->setGeometry(c.geometry);
        }
        made.push_back(w);
    }
    return made.empty() ? nullptr : made.front();
}

}  // namespace tohlu::bench

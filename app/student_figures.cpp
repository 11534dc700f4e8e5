// SPDX-License-Identifier: GPL-3.0-or-later
#include "student_figures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "fields/field_rules.h"
#include "sight_fields.h"
#include "slips/hand_back.h"
#include "worksheet/sight_field_rules.h"

namespace {

// The group's fields in tab order, beside each other as the form writes
// them: the student's rows of the core's table, whose rules they run.
const std::vector<const char*>& Fields()
{
    static const std::vector<const char*> fields = [] {
        std::vector<const char*> names;
        for (const tohlu::SightFieldRule& rule : tohlu::SightFieldTable())
            if (tohlu::SightFieldIsStudents(rule)) names.push_back(rule.field);
        return names;
    }();
    return fields;
}

}  // namespace

StudentFiguresGroup::StudentFiguresGroup(QWidget* parent)
    : QGroupBox(tr("Student's figures"), parent)
{
    setObjectName(QStringLiteral("grpStudent"));
    setAccessibleName(tr("Student's figures"));
    const QFontMetrics metrics(font());
    // Named, told their tooltips and lengths, and heard whole by a screen
    // reader by the rules made below, as every entry field of the windows.
    std::vector<QLineEdit*> edits;
    for (const char* name : Fields()) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        const int length = tohlu::SightFieldNamed(QString::fromLatin1(name))->maxLength;
        edit->setFixedWidth(metrics.horizontalAdvance(QString(length + 1, QLatin1Char('0'))) + 12);
        edits.push_back(edit);
    }
    // The lists, their names and items the core's table's, as the page's.
    std::vector<QComboBox*> lists;
    std::vector<const tohlu::SightListRule*> listRules;
    for (const tohlu::SightListRule& rule : tohlu::SightListTable()) {
        if (!rule.students) continue;
        listRules.push_back(&rule);
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromLatin1(rule.list));
        for (const char* item : rule.items) list->addItem(QString::fromUtf8(item));
        lists.push_back(list);
    }
    cboDecName_ = lists[0];
    cboDirection_ = lists[1];

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    // The captions are not the fields' labels: a screen reader hears each
    // field by its own name, the student's.
    const auto label = [this](const QString& caption, QWidget*) {
        return new QLabel(caption, this);
    };
    const auto sign = [this](const QString& caption) { return new QLabel(caption, this); };
    const auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* box = new QHBoxLayout;
        box->setSpacing(3);
        for (QWidget* w : widgets) box->addWidget(w);
        box->addStretch();
        return box;
    };
    const QString degree = QStringLiteral("\u00b0"), minute = QStringLiteral("'");
    grid->addWidget(label(tr("GHA"), edits[0]), 0, 0);
    grid->addLayout(row({edits[0], sign(degree), edits[1], sign(minute)}), 0, 1);
    grid->addWidget(label(tr("Dec"), edits[2]), 0, 2);
    grid->addLayout(row({edits[2], sign(degree), edits[3], sign(minute), cboDecName_}), 0, 3);
    grid->addWidget(label(tr("Ho"), edits[4]), 0, 4);
    grid->addLayout(row({edits[4], sign(degree), edits[5], sign(minute)}), 0, 5);
    grid->addWidget(label(tr("Hc"), edits[6]), 1, 0);
    grid->addLayout(row({edits[6], sign(degree), edits[7], sign(minute)}), 1, 1);
    grid->addWidget(label(tr("Zn"), edits[8]), 1, 2);
    grid->addLayout(row({edits[8], sign(degree)}), 1, 3);
    grid->addWidget(label(tr("Intercept"), edits[9]), 1, 4);
    grid->addLayout(row({edits[9], sign(tr("miles")), cboDirection_}), 1, 5);
    grid->setColumnStretch(6, 1);
    // The lists are named by hidden labels, as the window's own are.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        QComboBox* list = lists[k];
        const QString name = QString::fromUtf8(listRules[k]->name);
        list->setAccessibleName(name);
        auto* hidden = new QLabel(name, this);
        hidden->setBuddy(list);
        hidden->hide();
    }
    // In tab order after the window's sheet: the group is filled last.
    tabChain_ = {edits[0], edits[1], edits[2], edits[3], cboDecName_, edits[4],
                 edits[5], edits[6], edits[7], edits[8], edits[9],    cboDirection_};
    // The window's field rules, for every way text comes in: the key filter,
    // the range flagged as typed, and the leave rule; the window runs them.
    rules_ = tohlu::SightEntryRules(*this, Fields());
}

void StudentFiguresGroup::FollowInTabOrder(QWidget* before)
{
    for (QWidget* w : tabChain_) {
        setTabOrder(before, w);
        before = w;
    }
}

QStringList StudentFiguresGroup::HandBack(const tohlu::sight::FormTexts& form,
                                          const tohlu::sight::WholeSight& worked,
                                          tohlu::Entries dr) const
{
    tohlu::slips::StudentTexts texts;
    for (std::size_t k = 0; k < texts.fields.size(); ++k)
        texts.fields[k] =
            findChild<QLineEdit*>(QString::fromLatin1(Fields()[k]))->text().toStdString();
    texts.decName = cboDecName_->currentIndex();
    texts.direction = cboDirection_->currentIndex();
    QStringList lines;
    for (const std::string& line : tohlu::slips::HandBack(texts, form, worked, std::move(dr)))
        lines << QString::fromStdString(line);
    return lines;
}

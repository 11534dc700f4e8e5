// SPDX-License-Identifier: GPL-3.0-or-later
#include "student_figures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "fields/field_rules.h"
#include "reduction/record.h"
#include "sight_fields.h"
#include "slips/slips.h"
#include "slips/student_marks.h"
#include "surface/text_surface.h"
#include "worksheet/work_sight.h"

namespace {

using tohlu::slips::Figure;

// The group's fields in tab order, beside each other as the form writes
// them; their rules are the core's table's.
const std::vector<const char*> kFields = {
    "txtStudentGHADeg", "txtStudentGHAMin",    "txtStudentDecDeg", "txtStudentDecMin",
    "txtStudentHoDeg",  "txtStudentHoMin",     "txtStudentHcDeg",  "txtStudentHcMin",
    "txtStudentZn",     "txtStudentIntercept",
};

std::optional<double> Number(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Degrees and minutes in minutes of arc, none when both are empty: an Ho
// or Hc below the horizon is its minutes with their sign.
std::optional<double> Minutes(const QLineEdit* degrees, const QLineEdit* minutes)
{
    if (degrees->text().isEmpty() && minutes->text().isEmpty()) return std::nullopt;
    return Number(degrees).value_or(0) * 60 + Number(minutes).value_or(0);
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
    for (const char* name : kFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        const int length = tohlu::SightFieldNamed(QString::fromLatin1(name))->maxLength;
        edit->setFixedWidth(metrics.horizontalAdvance(QString(length + 1, QLatin1Char('0'))) + 12);
        edits.push_back(edit);
    }
    cboDecName_ = new QComboBox(this);
    cboDecName_->setObjectName(QStringLiteral("cboStudentDecName"));
    cboDecName_->addItems({QStringLiteral("N"), QStringLiteral("S")});
    cboDirection_ = new QComboBox(this);
    cboDirection_->setObjectName(QStringLiteral("cboStudentDirection"));
    cboDirection_->addItems({QString(), tr("Toward"), tr("Away")});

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
    for (const auto& [list, name] : {std::pair{cboDecName_, tr("Student's Dec name")},
                                     std::pair{cboDirection_, tr("Student's direction")}}) {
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
    rules_ = tohlu::SightEntryRules(*this, kFields);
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
    const auto edit = [this](const char* name) {
        return findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    tohlu::slips::StudentFigures given;
    std::array<std::string, std::size(tohlu::slips::kFigures)> written;
    const auto give = [&](Figure f, std::optional<double> value, std::string text) {
        given[static_cast<std::size_t>(f)] = value;
        written[static_cast<std::size_t>(f)] = std::move(text);
    };
    const auto tenths = [](double minutes) { return static_cast<int>(std::lround(minutes * 10)); };
    if (const auto gha = Minutes(edit("txtStudentGHADeg"), edit("txtStudentGHAMin")))
        give(Figure::GHA, gha, tohlu::sight::GhaText(tenths(*gha)));
    if (auto dec = Minutes(edit("txtStudentDecDeg"), edit("txtStudentDecMin"))) {
        if (cboDecName_->currentIndex() == 1) *dec = -*dec;
        give(Figure::Dec, dec, tohlu::sight::DecText(tenths(*dec)));
    }
    if (const auto ho = Minutes(edit("txtStudentHoDeg"), edit("txtStudentHoMin")))
        give(Figure::Ho, ho, tohlu::sight::HoText(tenths(*ho)));
    if (const auto hc = Minutes(edit("txtStudentHcDeg"), edit("txtStudentHcMin"))) {
        char text[32];
        const double whole = std::floor(std::fabs(*hc) + 0.5);
        std::snprintf(text, sizeof text, "%s%.0f\u00b0%02.0f'", *hc < 0 ? "-" : "",
                      std::floor(whole / 60), std::fmod(whole, 60));
        give(Figure::Hc, hc, text);
    }
    if (const auto zn = Number(edit("txtStudentZn")))
        give(Figure::Zn, zn, edit("txtStudentZn")->text().toStdString());
    if (const auto miles = Number(edit("txtStudentIntercept")))
        give(Figure::Intercept, miles, edit("txtStudentIntercept")->text().toStdString());
    if (cboDirection_->currentIndex() > 0)
        give(Figure::Direction, cboDirection_->currentIndex() == 1 ? 1 : -1,
             cboDirection_->currentIndex() == 1 ? "T" : "A");

    // The reduction from the DR, as Use in Tohlu would work it.
    tohlu::Record r;
    tohlu::Initialize(r);
    tohlu::TextSurface surface;
    const bool reduced =
        !tohlu::sight::PutIntoEntries(worked, dr) && !tohlu::ReduceSight(r, dr, surface).Stopped();
    std::vector<tohlu::Warning> warnings;
    if (reduced) warnings = tohlu::SightWarnings(r);
    std::array<std::optional<tohlu::slips::Mark>, std::size(tohlu::slips::kFigures)> marks;
    bool differs = false;
    for (const Figure f : tohlu::slips::kFigures) {
        const auto i = static_cast<std::size_t>(f);
        if (!given[i] || (!reduced && !tohlu::slips::FormFigure(f))) continue;
        marks[i] = tohlu::slips::FormFigure(f)
                       ? tohlu::slips::MarkFormFigure(f, *given[i], worked)
                       : tohlu::slips::MarkFigure(f, *given[i], r, warnings);
        differs = differs || marks[i]->verdict == tohlu::slips::Verdict::Differs;
    }
    // Without a DR to reduce from, the slip is looked for in the form's
    // figures alone.
    if (!reduced)
        for (const Figure f : tohlu::slips::kFigures)
            if (!tohlu::slips::FormFigure(f)) given[static_cast<std::size_t>(f)].reset();
    tohlu::slips::Finding finding;
    if (differs) finding = tohlu::slips::FindSlip({form, worked, dr}, given);

    QStringList lines;
    std::string words = finding.Words();
    for (const Figure f : tohlu::slips::kFigures) {
        const auto i = static_cast<std::size_t>(f);
        if (!marks[i] || marks[i]->verdict == tohlu::slips::Verdict::Agrees) continue;
        lines << QString::fromStdString(
            tohlu::slips::HandBackLine(f, written[i], *marks[i], words));
        words.clear();  // the slip said once, on the first line it shows on
    }
    return lines;
}

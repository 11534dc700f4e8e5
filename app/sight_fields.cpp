// SPDX-License-Identifier: GPL-3.0-or-later
#include "sight_fields.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "fields/field_accessible.h"

namespace tohlu {

namespace {

constexpr double kMetresToAFoot = 0.3048;
constexpr double kHighestEye = 100;  // metres: the dip is worked no higher

const std::vector<SightFieldRule> kTable = {
    {"txtDate", "Date", "Write it as 2026-12-26", "-", false, 10, SightRange::Date},
    {"txtUT", "UT", "Write it as 14:23:05 or 14:23, from 00:00:00 to 23:59:59", ":", false, 8,
     SightRange::Time},
    {"txtHsDeg", "Hs degrees", "Range 0 to 90", "", false, 2, SightRange::Degrees, "txtHsMin"},
    {"txtHsMin", "Hs minutes", "Range 0 to 59.9", ".", false, 4, SightRange::Minutes, "txtHsDeg"},
    {"txtIE", "Index error", "Range 0 to 59.9, on or off the arc", ".", false, 4,
     SightRange::IndexError},
    {"txtHE", "Height of eye", "Range 0 to 100 m (328 ft)", ".", false, 5, SightRange::Height,
     "cboHE"},
    {"txtTemp", "Temperature", "Range -90 to +60 \u00b0C; empty is 10 \u00b0C", ".", true, 5,
     SightRange::Temperature},
    {"txtPressure", "Pressure", "Range 800 to 1100 hPa; empty is 1010 hPa", ".", false, 6,
     SightRange::Pressure},
    {"plotUt", "Plot UT", "Write it as 14:32 or 14:32:10, from 00:00 to 23:59:59", ":", false, 8,
     SightRange::Time},
    {"plotCourse", "Course", "Range 000 to 359 degrees true, for a running fix", "", false, 3,
     SightRange::Course},
    {"plotSpeed", "Speed", "Range 0 to 60 knots, for a running fix", ".", false, 4,
     SightRange::Speed},
};

constexpr double kMinutes = 59.9;
constexpr double kLeastPressure = 800, kMostPressure = 1100;

// The shape of a date and of a time: a digit at each place but the
// separators'.
bool InShape(const QString& text, const char* shape)
{
    const qsizetype length = qsizetype(std::strlen(shape));
    if (text.size() > length) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
        if (shape[i] == '0' ? !digit : text.at(i) != QLatin1Char(shape[i])) return false;
    }
    return true;
}

// Whether digits still to come (and a point) could bring a pressure typed as
// far as this into range: "1" may become 1013, "7" never comes to 800.
bool PressureMayComeInRange(const QString& text, int maxLength)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    bool ok = false;
    const double n = whole.toDouble(&ok);
    if (!ok) return true;
    // With a point the whole hectopascals are written.
    if (point >= 0) return n >= kLeastPressure && n <= kMostPressure;
    for (qsizetype more = 0; whole.size() + more <= maxLength; ++more) {
        const double scale = std::pow(10.0, double(more));
        if (n * scale <= kMostPressure && (n + 1) * scale - 1 >= kLeastPressure) return true;
    }
    return false;
}

// The number a field holds; none while it holds no digit.
std::optional<double> Number(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// A part of a date or time once both its digits are typed.
std::optional<int> WholePart(const QStringList& parts, qsizetype i)
{
    if (i >= parts.size() || parts[i].size() != 2) return std::nullopt;
    bool ok = false;
    const int value = parts[i].toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

bool DateOutOfRange(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    const std::optional<int> month = WholePart(parts, 1), day = WholePart(parts, 2);
    if (month && (*month < 1 || *month > 12)) return true;
    if (!day) return false;
    if (*day < 1 || *day > 31) return true;
    bool yearRead = false;
    const int year = parts[0].toInt(&yearRead);
    if (!month || !yearRead || parts[0].size() != 4) return false;
    return *day > QDate(year, *month, 1).daysInMonth();
}

bool TimeOutOfRange(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const std::optional<int> hour = WholePart(parts, 0), minute = WholePart(parts, 1),
                             second = WholePart(parts, 2);
    return (hour && *hour > 23) || (minute && *minute > 59) || (second && *second > 59);
}

}  // namespace

const std::vector<SightFieldRule>& SightFieldTable()
{
    return kTable;
}

const SightFieldRule* SightFieldNamed(const QString& field)
{
    for (const SightFieldRule& rule : kTable)
        if (field == QLatin1String(rule.field)) return &rule;
    return nullptr;
}

bool SightFieldAccepts(const SightFieldRule& rule, const QString& text)
{
    if (text.size() > rule.maxLength) return false;
    if (rule.range == SightRange::Date) return InShape(text, "0000-00-00");
    if (rule.range == SightRange::Time) return InShape(text, "00:00:00");
    const QString separators = QString::fromLatin1(rule.separators);
    int points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (rule.leadingSign && i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            continue;
        if (!separators.contains(c)) return false;
        if (c == QLatin1Char('.') && ++points > 1) return false;
    }
    return true;
}

bool SightFieldOutOfRange(const SightFieldRule& rule, const QString& text, const QString& partner)
{
    if (rule.range == SightRange::Date) return DateOutOfRange(text);
    if (rule.range == SightRange::Time) return TimeOutOfRange(text);
    const std::optional<double> value = Number(text);
    if (!value) return false;
    switch (rule.range) {
        case SightRange::Degrees:
            return *value > 90 || (*value == 90 && Number(partner).value_or(0) != 0);
        case SightRange::Minutes:
        case SightRange::IndexError:
            return *value > kMinutes;
        case SightRange::Height:
            return *value > (partner.trimmed() == QLatin1String("ft") ? kHighestEye / kMetresToAFoot
                                                                      : kHighestEye);
        case SightRange::Temperature:
            return *value < -90 || *value > 60;
        case SightRange::Pressure:
            return *value > kMostPressure || !PressureMayComeInRange(text, rule.maxLength);
        case SightRange::Course:
            return *value > 359;
        case SightRange::Speed:
            return *value > 60;
        case SightRange::Date:
        case SightRange::Time:
            break;
    }
    return false;
}

bool SightFieldHolds(const SightFieldRule& rule, const QString& text, const QString& partner)
{
    // At 90 degrees with minutes the degrees are flagged, and may be left
    // for the minutes, as in the main window.
    if (rule.range == SightRange::Degrees) return Number(text).value_or(0) > 90;
    if (SightFieldOutOfRange(rule, text, partner)) return true;
    return rule.range == SightRange::Pressure &&
           Number(text).value_or(kLeastPressure) < kLeastPressure;
}

std::vector<EntryFieldRules> SightEntryRules(QWidget& window,
                                             const std::vector<const char*>& fields)
{
    std::vector<EntryFieldRules> rules;
    QWidget* w = &window;
    // The partner's text, a field's or a list's.
    auto partnerText = [w](const SightFieldRule& rule) {
        const QString name = QString::fromLatin1(rule.partner);
        if (name.isEmpty()) return QString();
        if (const auto* edit = w->findChild<QLineEdit*>(name)) return edit->text();
        if (const auto* list = w->findChild<QComboBox*>(name)) return list->currentText();
        return QString();
    };
    for (const char* field : fields) {
        const SightFieldRule& rule = *SightFieldNamed(QString::fromLatin1(field));
        if (auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(field))) {
            edit->setProperty(kEntryFieldProperty, true);
            edit->setMaxLength(rule.maxLength);
            edit->setToolTip(QString::fromUtf8(rule.tooltip));
            edit->setAccessibleName(QString::fromUtf8(rule.name));
        }
        const bool pair = rule.range == SightRange::Degrees || rule.range == SightRange::Minutes;
        rules.push_back(
            {rule.field, pair ? rule.partner : "",
             [&rule](const QLineEdit& edit, int16_t code) {
                 if (code == kBackspace) return true;
                 const QChar c = QChar(static_cast<char16_t>(code));
                 if (c.category() == QChar::Other_Control || c.isSurrogate()) return false;
                 // The text the character would make, in place of the selection.
                 QString text = edit.text();
                 if (edit.hasSelectedText())
                     text.replace(edit.selectionStart(), edit.selectedText().size(), c);
                 else
                     text.insert(edit.cursorPosition(), c);
                 // A character beyond the field's length is dropped by the
                 // field, unheard, as in the main window.
                 if (text.size() > rule.maxLength) return true;
                 return SightFieldAccepts(rule, text);
             },
             [&rule, partnerText](FieldRules& rules, QLineEdit& edit, QLineEdit* partner) {
                 const bool out = SightFieldOutOfRange(rule, edit.text(), partnerText(rule));
                 if (rule.range == SightRange::Degrees && partner) {
                     rules.LockPair(edit, *partner, 90, out);
                     return;
                 }
                 rules.Paint(edit, rules.NormalColour());
                 if (out) rules.Flag(edit);
             },
             [&rule, partnerText](const QLineEdit& edit, const QLineEdit*) {
                 return SightFieldHolds(rule, edit.text(), partnerText(rule));
             }});
    }
    return rules;
}

}  // namespace tohlu

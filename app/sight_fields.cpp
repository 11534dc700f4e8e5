// SPDX-License-Identifier: GPL-3.0-or-later
#include "sight_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <string_view>
#include <utility>

#include "fields/field_accessible.h"

namespace tohlu {

const SightFieldRule* SightFieldNamed(const QString& field)
{
    return SightFieldNamed(std::string_view(field.toStdString()));
}

bool SightFieldAccepts(const SightFieldRule& rule, const QString& text)
{
    return SightFieldAccepts(rule, std::string_view(text.toStdString()));
}

bool SightFieldOutOfRange(const SightFieldRule& rule, const QString& text, const QString& partner)
{
    return SightFieldOutOfRange(rule, std::string_view(text.toStdString()),
                                std::string_view(partner.toStdString()));
}

bool SightFieldHolds(const SightFieldRule& rule, const QString& text, const QString& partner)
{
    return SightFieldHolds(rule, std::string_view(text.toStdString()),
                           std::string_view(partner.toStdString()));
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "sight_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStringList>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "accessibility.h"
#include "fields/field_accessible.h"
#include "fields/field_rules.h"
#include "fields/text_boundaries.h"
#include "fonts.h"
#include "guide.h"
#include "read_only_text_accessible.h"
#include "reduction/entry_rules.h"
#include "sight_fields.h"
#include "student_figures.h"
#include "tohlu_icon.xpm"
#include "window_services.h"
#include "worksheet_view.h"

namespace {

const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
const QString kTextFilter = QStringLiteral("Plain text (*.txt)");

// The entries of the main window that a worked sight gives, in its tab
// order; the DR stays the navigator's.
constexpr std::string tohlu::Entries::*kFromTheSight[] = {
    &tohlu::Entries::txtGHADeg, &tohlu::Entries::txtGHAMin, &tohlu::Entries::txtDecDeg,
    &tohlu::Entries::txtDecMin, &tohlu::Entries::txtHoDeg,  &tohlu::Entries::txtHoMin,
};

bool FromTheSight(std::string tohlu::Entries::*text)
{
    for (auto member : kFromTheSight)
        if (member == text) return true;
    return false;
}

QString Text(const std::string& s)
{
    return QString::fromStdString(s);
}

// A list measured once: Qt works its two size hints apart, each over every
// item, and they are the same while no shortest length is set, as here.
class List : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A list's item as the form writes it: the limb's letter, the unit.
QString Letter(const QComboBox* list)
{
    return list->currentText().left(1);
}

// The sheet as a screen reader reads it: read-only text under the sheet's
// caret, line by line, with every offset answering as the main worksheet's
// do (Qt 6.4's own answer for the line at a line's end does not move on).
class SheetAccessible : public ReadOnlyTextAccessible {
public:
    explicit SheetAccessible(QPlainTextEdit* sheet) : ReadOnlyTextAccessible(sheet) {}

    void selection(int index, int* startOffset, int* endOffset) const override
    {
        const QTextCursor c = Sheet().textCursor();
        *startOffset = index == 0 && c.hasSelection() ? c.selectionStart() : 0;
        *endOffset = index == 0 && c.hasSelection() ? c.selectionEnd() : 0;
    }
    int selectionCount() const override { return Sheet().textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override
    {
        QTextCursor c = Sheet().textCursor();
        c.clearSelection();
        Sheet().setTextCursor(c);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor c = Sheet().textCursor();
        c.setPosition(std::clamp(startOffset, 0, characterCount()));
        c.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
        Sheet().setTextCursor(c);
    }
    int cursorPosition() const override { return Sheet().textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c = Sheet().textCursor();
        c.setPosition(std::clamp(position, 0, characterCount()));
        Sheet().setTextCursor(c);
    }
    // Where the characters stand, for a reader's flat review of the screen.
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount()) return {};
        QTextCursor c(Sheet().document());
        c.setPosition(offset);
        const QRect caret = Sheet().cursorRect(c);
        const int width = Sheet().fontMetrics().horizontalAdvance(Text().at(offset));
        return {Sheet().viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = Sheet().viewport()->mapFromGlobal(point);
        if (!Sheet().viewport()->rect().contains(at)) return -1;
        return Sheet().cursorForPosition(at).position();
    }
    void scrollToSubstring(int startIndex, int) override
    {
        setCursorPosition(startIndex);
        Sheet().ensureCursorVisible();
    }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QPlainTextEdit& Sheet() const { return *static_cast<QPlainTextEdit*>(widget()); }
    QString Text() const { return Sheet().toPlainText(); }

protected:
    QString ReadText() const override { return Text(); }
};

QAccessibleInterface* SheetFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QPlainTextEdit") ||
        object->objectName() != QLatin1String("txtSheet"))
        return nullptr;
    return new SheetAccessible(static_cast<QPlainTextEdit*>(object));
}

}  // namespace

SightWindow::SightWindow(QWidget& mainWindow, std::function<WindowServices&()> services)
    : QWidget(&mainWindow, Qt::Window), main_(mainWindow), services_(std::move(services))
{
    InstallAccessibility();
    static const bool sheetReadable = (QAccessible::installFactory(SheetFactory), true);
    (void)sheetReadable;
    setObjectName(QStringLiteral("SightWindow"));
    setWindowTitle(QStringLiteral("Tohlu Sight"));
    setWindowIcon(QIcon(QPixmap(tohlu_icon_xpm)));
    setFont(WindowFont());
    BuildControls();
    BodyChanged();
    // F1 opens the guide here too.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowGuide(this); });

    PlaceBesideTheMainWindow();
    cboBody->setFocus();
}

void SightWindow::PlaceBesideTheMainWindow()
{
    const QScreen* screen = main_.screen() ? main_.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    constexpr int kGap = 8;
    const QRect room = screen->availableGeometry();
    const QRect beside = main_.frameGeometry();
    // The window's frame as the main window's is, around its size.
    const QMargins decoration(
        main_.geometry().left() - beside.left(), main_.geometry().top() - beside.top(),
        beside.right() - main_.geometry().right(), beside.bottom() - main_.geometry().bottom());
    QRect frame = QRect(QPoint(), sizeHint()).marginsAdded(decoration);
    const auto fitDown = [&room](QRect& r) {
        if (r.bottom() > room.bottom()) r.moveBottom(room.bottom());
        if (r.top() < room.top()) r.moveTop(room.top());
    };
    frame.moveTopLeft(beside.topRight() + QPoint(kGap, 0));
    fitDown(frame);
    if (!room.contains(frame)) {
        frame.moveTopRight(beside.topLeft() - QPoint(kGap, 0));
        fitDown(frame);
    }
    if (!room.contains(frame) && beside.width() + kGap + frame.width() <= room.width()) {
        // Neither side has room as the main window stands, but the screen
        // has for both: the two side by side, centred.
        const int left = room.left() + (room.width() - beside.width() - kGap - frame.width()) / 2;
        main_.move(left, beside.top());
        frame.moveTopLeft(QPoint(left + beside.width() + kGap, beside.top()));
        fitDown(frame);
    }
    if (!room.contains(frame)) {
        // Else at the screen's right edge, covering as little as may be.
        frame.moveTopRight(QPoint(room.right(), beside.top()));
        fitDown(frame);
    }
    if (!room.contains(frame)) frame.moveCenter(room.center());
    move(frame.topLeft());
}

void SightWindow::BuildControls()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const QFontMetrics metrics(font());
    auto field = [this, &metrics](const char* name) {
        const tohlu::SightFieldRule& rule = *tohlu::SightFieldNamed(QString::fromLatin1(name));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // Read by screen readers as the main window's fields are.
        edit->setProperty(tohlu::kEntryFieldProperty, true);
        edit->setFixedWidth(
            metrics.horizontalAdvance(QString(rule.maxLength + 1, QLatin1Char('0'))) + 12);
        return edit;
    };
    auto list = [this](const char* name, const char* accessibleName, const QStringList& items) {
        auto* combo = new List(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setAccessibleName(QString::fromUtf8(accessibleName));
        combo->addItems(items);
        combo->installEventFilter(this);
        return combo;
    };
    // A list of the core's table, its words translated as the window's.
    auto tableList = [&list](const char* name) {
        const tohlu::SightListRule& rule = *tohlu::SightListNamed(name);
        QStringList items;
        for (const char* item : rule.items)
            items << (rule.translated ? tr(item) : QString::fromUtf8(item));
        return list(rule.list, rule.name, items);
    };
    auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };
    auto sign = [this](const QString& caption) { return new QLabel(caption, this); };
    auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* box = new QHBoxLayout;
        box->setSpacing(3);
        for (QWidget* w : widgets) box->addWidget(w);
        box->addStretch();
        return box;
    };

    // Made in tab order.
    QStringList bodies;
    for (const tohlu::almanac::Body& body : tohlu::almanac::Bodies())
        if (body.kind != tohlu::almanac::BodyKind::Aries)
            bodies << QString::fromUtf8(body.name.data(), qsizetype(body.name.size()));
    cboBody = list("cboBody", "", bodies);
    txtDate = field("txtDate");
    txtUT = field("txtUT");
    txtHsDeg = field("txtHsDeg");
    txtHsMin = field("txtHsMin");
    txtIE = field("txtIE");
    cboIE = tableList("cboIE");
    txtHE = field("txtHE");
    cboHE = tableList("cboHE");
    cboLimb = list("cboLimb", "", {tr("Lower"), tr("Upper")});
    txtTemp = field("txtTemp");
    txtPressure = field("txtPressure");
    txtTemp->setPlaceholderText(QStringLiteral("10"));
    txtPressure->setPlaceholderText(QStringLiteral("1010"));
    connect(cboBody, &QComboBox::currentTextChanged, this, &SightWindow::BodyChanged);
    // The student's figures, filled last, run by the same field rules.
    students_ = new StudentFiguresGroup(this);
    std::vector<tohlu::EntryFieldRules> fieldRules = tohlu::SightEntryRules(
        *this,
        {"txtDate", "txtUT", "txtHsDeg", "txtHsMin", "txtIE", "txtHE", "txtTemp", "txtPressure"});
    fieldRules.insert(fieldRules.end(), students_->Rules().begin(), students_->Rules().end());
    rules_ = new tohlu::FieldRules(
        *this, {[this] { services_().Beep(); }, [this](const QString& text) { Message(text); }},
        std::move(fieldRules));
    // The height's range reads its unit.
    connect(cboHE, &QComboBox::currentTextChanged, this, [this] { rules_->Recheck(*txtHE); });

    const QString degree = QStringLiteral("\u00b0"), minute = QStringLiteral("'");
    grid->addWidget(label(tr("&Body"), cboBody), 0, 0);
    grid->addLayout(row({cboBody}), 0, 1);
    grid->addWidget(label(tr("&Date"), txtDate), 0, 2);
    grid->addLayout(row({txtDate}), 0, 3);
    grid->addWidget(label(tr("U&T"), txtUT), 0, 4);
    grid->addLayout(row({txtUT}), 0, 5);
    grid->addWidget(label(tr("&Hs"), txtHsDeg), 1, 0);
    grid->addLayout(row({txtHsDeg, sign(degree), txtHsMin, sign(minute)}), 1, 1);
    grid->addWidget(label(tr("&IE"), txtIE), 1, 2);
    grid->addLayout(row({txtIE, sign(minute), cboIE}), 1, 3);
    grid->addWidget(label(tr("H&E"), txtHE), 1, 4);
    grid->addLayout(row({txtHE, cboHE}), 1, 5);
    grid->addWidget(label(tr("&Limb"), cboLimb), 2, 0);
    grid->addLayout(row({cboLimb}), 2, 1);
    grid->addWidget(label(tr("Te&mp"), txtTemp), 2, 2);
    grid->addLayout(row({txtTemp, sign(degree + QLatin1Char('C'))}), 2, 3);
    grid->addWidget(label(tr("P&ressure"), txtPressure), 2, 4);
    grid->addLayout(row({txtPressure, sign(QStringLiteral("hPa"))}), 2, 5);
    grid->setColumnStretch(6, 1);
    // The two lists with no caption of their own are named by a hidden
    // label; Body and Limb are named by their captions, and only then.
    LabelLists(this);
    cboBody->setAccessibleName(tr("Body"));
    cboLimb->setAccessibleName(tr("Limb"));

    auto command = [this](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        // Enter and Esc press no command, as in the main window.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(this);
        return button;
    };
    cmdWork = command("cmdWork", tr("&Work"));
    cmdUse = command("cmdUse", tr("&Use in Tohlu"));
    cmdCopy = command("cmdCopy", tr("&Copy"));
    cmdSave = command("cmdSave", tr("&Save..."));
    cmdPrint = command("cmdPrint", tr("&Print..."));
    connect(cmdWork, &QPushButton::clicked, this, &SightWindow::Work);
    connect(cmdUse, &QPushButton::clicked, this, &SightWindow::UseInTohlu);
    connect(cmdCopy, &QPushButton::clicked, this, &SightWindow::CopySheets);
    connect(cmdSave, &QPushButton::clicked, this, &SightWindow::ChooseFileAndSave);
    connect(cmdPrint, &QPushButton::clicked, this, &SightWindow::ChoosePrinterAndPrint);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {cmdWork, cmdUse, cmdCopy, cmdSave, cmdPrint}) commands->addWidget(b);
    commands->addStretch();

    // The sheet is read-only text in the worksheet's fixed-pitch face, read
    // line by line under a caret (a stop of the Tab key, which leaves it).
    sheet_ = new QPlainTextEdit(this);
    sheet_->setObjectName(QStringLiteral("txtSheet"));
    sheet_->setAccessibleName(tr("Sight sheet"));
    sheet_->setReadOnly(true);
    sheet_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    sheet_->setTabChangesFocus(true);
    sheet_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = font();
    fixed.setFamily(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    sheet_->setFont(fixed);
    // Room for the sheet's 80 columns and its lines.
    const QFontMetrics sheetMetrics(fixed);
    sheet_->setMinimumSize(sheetMetrics.horizontalAdvance(QString(82, QLatin1Char('0'))) + 24,
                           sheetMetrics.lineSpacing() * 24 + 12);
    for (QPushButton* b : {cmdCopy, cmdSave, cmdPrint}) b->setEnabled(false);
    // In tab order after the sheet: the group is filled last.
    students_->FollowInTabOrder(sheet_);

    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addLayout(commands);
    page->addWidget(sheet_, 1);
    page->addWidget(students_);
    setLayout(page);
}

// An access key focuses and clicks its command at once, as in the main
// window (Qt's own shows the button pressed for a tenth of a second first).
bool SightWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A wheel turned over a list that does not have the focus changes
    // nothing, as in the main window: a stray scroll must not change the
    // body or the limb behind the navigator's back.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched) &&
        !static_cast<QWidget*>(watched)->hasFocus())
        return true;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && event->type() == QEvent::Shortcut &&
        !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A right click on a field, and the menu keys in one, open its edit
// commands, as in the main window.
void SightWindow::contextMenuEvent(QContextMenuEvent* event)
{
    rules_->PopupEditCommands(childAt(event->pos()), event->globalPos());
}

void SightWindow::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    if (!tohlu::FieldRules::IsMenuKey(*event) || !focus) {
        QWidget::keyPressEvent(event);
        return;
    }
    rules_->PopupEditCommands(focus, focus->mapToGlobal(focus->rect().bottomLeft()));
}

tohlu::sight::FormTexts SightWindow::Texts() const
{
    tohlu::sight::FormTexts t;
    t.body = cboBody->currentText().toStdString();
    t.date = txtDate->text().toStdString();
    t.ut = txtUT->text().toStdString();
    // Degrees and minutes as a student writes them, "27 15.9"; either may
    // be left empty for none.
    const QString deg = txtHsDeg->text(), min = txtHsMin->text();
    if (!deg.isEmpty() || !min.isEmpty())
        t.hs = (deg.isEmpty() ? QStringLiteral("0") : deg).toStdString() + " " +
               (min.isEmpty() ? QStringLiteral("0") : min).toStdString();
    if (!txtIE->text().isEmpty())
        t.ie =
            std::string(cboIE->currentIndex() == 1 ? "-" : "").append(txtIE->text().toStdString());
    if (!txtHE->text().isEmpty())
        t.he = txtHE->text().toStdString() + (cboHE->currentIndex() == 1 ? " ft" : "");
    if (cboLimb->isEnabled()) t.limb = Letter(cboLimb).toStdString();
    t.temp = txtTemp->text().toStdString();
    t.pressure = txtPressure->text().toStdString();
    return t;
}

QString SightWindow::SheetText() const
{
    if (!worked_) return QString();
    QString text;
    for (const std::string& line : tohlu::sight::SightSheet(*worked_)) text += Text(line) + "\n";
    // The student's figures that do not agree, after a blank line.
    if (!handBack_.isEmpty()) text += QStringLiteral("\n") + handBack_.join('\n') + '\n';
    return text;
}

// The limb is the Sun's and the Moon's only.
void SightWindow::BodyChanged()
{
    const tohlu::almanac::BodyLookup found =
        tohlu::almanac::FindBody(cboBody->currentText().toStdString());
    const bool limb = found.body && (found.body->kind == tohlu::almanac::BodyKind::Sun ||
                                     found.body->kind == tohlu::almanac::BodyKind::Moon);
    cboLimb->setEnabled(limb);
}

void SightWindow::Message(const QString& text)
{
    services_().Message(this, text);
}

// Why the sight cannot be worked from what its fields hold, in the words of
// the fields: no Hs, an Hs the two fields cannot make, a field holding no
// number ("." alone) or flagged out of range. Empty when the fields hold a
// sight for the almanac and the corrections to judge.
QString SightWindow::FieldRefusal() const
{
    const QString deg = txtHsDeg->text(), min = txtHsMin->text();
    const QString takes =
        tr("Hs degrees take 0 to 90 and Hs minutes 0 to 59.9, none at 90 degrees");
    if (deg.isEmpty() && min.isEmpty()) return tr("Give Hs: %1.").arg(takes);
    bool degRead = deg.isEmpty(), minRead = min.isEmpty();
    const double d = deg.isEmpty() ? 0 : deg.toDouble(&degRead);
    const double m = min.isEmpty() ? 0 : min.toDouble(&minRead);
    if (!degRead || !minRead || d > 90 || m > 59.9 || (d == 90 && m != 0))
        return tr("Hs %1\u00b0 %2': %3.")
            .arg(deg.isEmpty() ? QStringLiteral("0") : deg,
                 min.isEmpty() ? QStringLiteral("0") : min, takes);
    for (const QLineEdit* field : {txtIE, txtHE, txtTemp, txtPressure}) {
        const QString text = field->text();
        bool read = false;
        text.toDouble(&read);
        const bool flagged = field->palette().color(QPalette::Base) == tohlu::OutOfRangeColour();
        if (!text.isEmpty() && (!read || flagged))
            return tr("%1 \"%2\": %3.").arg(field->accessibleName(), text, field->toolTip());
    }
    return QString();
}

bool SightWindow::Work()
{
    QString refusal = FieldRefusal();
    std::optional<tohlu::sight::WholeSight> w;
    if (refusal.isEmpty()) {
        w = tohlu::sight::WorkWholeSight(Texts());
        if (w->refusal) refusal = Text(*w->refusal);
    }
    put_.reset();
    if (!refusal.isEmpty()) {
        // A sheet of another sight must not stand beside the refusal.
        worked_.reset();
        handBack_.clear();
        sheet_->clear();
        for (QPushButton* b : {cmdCopy, cmdSave, cmdPrint}) b->setEnabled(false);
        // In tab order after the sheet: the group is filled last.
        students_->FollowInTabOrder(sheet_);
        AnnounceResult(this, QString());
        Message(refusal);
        return false;
    }
    worked_ = std::move(*w);
    workedAt_ = QDateTime::currentDateTime();
    const tohlu::sight::FormTexts t = Texts();
    handBack_ = students_->HandBack(t, *worked_, MainEntries());
    workedTitle_ = QStringLiteral("%1 %2 %3 UT").arg(Text(t.body), Text(t.date), Text(t.ut));
    sheet_->setPlainText(SheetText());
    for (QPushButton* b : {cmdCopy, cmdSave, cmdPrint}) b->setEnabled(true);

    QString sentence = QStringLiteral("GHA %1, Dec %2, Ho %3")
                           .arg(Text(tohlu::sight::GhaText(worked_->gha)),
                                Text(tohlu::sight::DecText(worked_->dec)),
                                Text(tohlu::sight::HoText(worked_->ho)));
    QStringList warnings;
    for (const std::string& warning : worked_->warnings) warnings << Text(warning);
    if (!warnings.isEmpty())
        sentence += QStringLiteral(". Warning: ") + warnings.join(QLatin1Char(' '));
    if (!handBack_.isEmpty())
        sentence += QStringLiteral(". ") + handBack_.join(QStringLiteral(". "));
    AnnounceResult(this, sentence);
    // The sheet stays: the box says where its figures are less reliable.
    if (!warnings.isEmpty()) Message(warnings.join(QStringLiteral("\n\n")));
    return true;
}

tohlu::Entries SightWindow::MainEntries() const
{
    tohlu::Entries e;
    for (const tohlu::FieldRule& rule : tohlu::FieldRuleTable())
        if (const auto* edit = main_.findChild<QLineEdit*>(QString::fromLatin1(rule.field)))
            e.*rule.text = edit->text().toStdString();
    for (const tohlu::ListRule& rule : tohlu::ListRuleTable())
        if (const auto* list = main_.findChild<QComboBox*>(QString::fromLatin1(rule.list)))
            e.*rule.item = list->currentText().toStdString();
    return e;
}

bool SightWindow::MainHoldsTheSight() const
{
    if (!put_) return false;
    const tohlu::Entries now = MainEntries();
    for (auto member : kFromTheSight)
        if (now.*member != (*put_).*member) return false;
    return now.cboDec == put_->cboDec;
}

void SightWindow::UseInTohlu()
{
    if (!Work()) return;
    tohlu::Entries e;
    if (const auto why = tohlu::sight::PutIntoEntries(*worked_, e)) {
        Message(Text(*why));
        return;
    }
    // Typed in as the navigator would, each field's change rule running, in
    // tab order: the degrees before their minutes.
    for (const tohlu::FieldRule& rule : tohlu::FieldRuleTable()) {
        if (!FromTheSight(rule.text)) continue;
        if (auto* edit = main_.findChild<QLineEdit*>(QString::fromLatin1(rule.field)))
            edit->setText(Text(e.*rule.text));
    }
    for (const tohlu::ListRule& rule : tohlu::ListRuleTable()) {
        if (rule.item != &tohlu::Entries::cboDec) continue;
        if (auto* list = main_.findChild<QComboBox*>(QString::fromLatin1(rule.list)))
            list->setCurrentIndex(list->findText(Text(e.*rule.item)));
    }
    auto* tohluCommand = main_.findChild<QPushButton*>(QStringLiteral("cmd211"));
    auto* rules = main_.findChild<tohlu::FieldRules*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tohluCommand || (rules && !rules->FocusMayLeave())) {
        // A field of the main window holds the focus beyond its limit: its
        // press would do nothing, and the worksheet there is not this sight's.
        const QWidget* held = main_.focusWidget();
        Message(tr("Tohlu cannot work the sight: the main window's %1 holds a value beyond its "
                   "limit.")
                    .arg(held ? held->accessibleName() : tr("field")));
        return;
    }
    put_ = MainEntries();
    tohluCommand->click();
}

WorksheetDocument SightWindow::Document() const
{
    QString text = SheetText();
    QString title = workedTitle_;
    // The main worksheet goes with the sight while the main window's GHA,
    // Dec and Ho are still the ones this sight put there.
    if (const auto* view = main_.findChild<WorksheetView*>(QStringLiteral("worksheetView"));
        view && MainHoldsTheSight() && !view->Text().isEmpty()) {
        text += QStringLiteral("\n") + view->Text();
        title += QStringLiteral(", ") + SightTitle(MainEntries());
    }
    return {text, sheet_->font(), QStringLiteral("Sight ") + title};
}

void SightWindow::CopySheets()
{
    if (!worked_) return;
    QGuiApplication::clipboard()->setText(Document().text);
}

bool SightWindow::SaveAs(const QString& fileName, SheetFormat format)
{
    if (!worked_) return false;
    const QString reason = SaveWorksheet(Document(), fileName, format);
    if (reason.isEmpty()) return true;
    Message(tr("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

void SightWindow::ChooseFileAndSave()
{
    if (!worked_) return;
    QFileDialog dialog(this, tr("Save sheets"));
    dialog.setObjectName(QStringLiteral("saveSheetsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kPdfFilter, kTextFilter});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(SaveFolder(this));
    dialog.selectFile(ProposedFileName(workedAt_, SheetFormat::Pdf));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kTextFilter ? QStringLiteral("txt")
                                                      : QStringLiteral("pdf"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString fileName = dialog.selectedFiles().first();
    RememberSaveFolder(this, fileName);
    // A name typed with one of the two suffixes says the type itself.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    SheetFormat format =
        dialog.selectedNameFilter() == kTextFilter ? SheetFormat::Text : SheetFormat::Pdf;
    if (suffix == QLatin1String("pdf")) format = SheetFormat::Pdf;
    if (suffix == QLatin1String("txt")) format = SheetFormat::Text;
    SaveAs(fileName, format);
}

bool SightWindow::PrintTo(QPrinter& printer)
{
    if (!worked_) return false;
    const QString reason = PrintWorksheet(Document(), printer);
    if (reason.isEmpty()) return true;
    const QString file = printer.outputFileName();
    Message(file.isEmpty() ? tr("Cannot print the sheets: %1.").arg(reason)
                           : tr("Cannot print the sheets to \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(file), reason));
    return false;
}

void SightWindow::ChoosePrinterAndPrint()
{
    if (!worked_) return;
#ifdef Q_OS_WIN
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        Message(tr("Cannot print the sheets: no printer is installed."));
        return;
    }
#endif
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(WorksheetPageLayout());
    printer.setDocName(QFileInfo(ProposedFileName(workedAt_, SheetFormat::Pdf)).completeBaseName());
    WorksheetPrintDialog dialog(&printer, this, [this](const QString& file, const QString& reason) {
        Message(tr("Cannot print the sheets to \"%1\": %2")
                    .arg(QDir::toNativeSeparators(file), reason));
    });
    dialog.setObjectName(QStringLiteral("printSheetsDialog"));
    dialog.setWindowTitle(tr("Print sheets"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

QAction* AddSightWindowCommand(QWidget& mainWindow, QMenu& worksheetMenu,
                               std::function<WindowServices&()> services)
{
    auto* open = new QAction(QObject::tr("Sight from the almanac..."), &mainWindow);
    open->setObjectName(QStringLiteral("actionSightWindow"));
    open->setShortcut(Qt::Key_F2);
    open->setShortcutContext(Qt::WindowShortcut);
    mainWindow.addAction(open);
    // Below the worksheet's commands, before About: it works whether or
    // not a worksheet is printed.
    const QList<QAction*> items = worksheetMenu.actions();
    worksheetMenu.insertAction(items.isEmpty() ? nullptr : items.last(), open);
    QObject::connect(open, &QAction::triggered, &mainWindow, [&mainWindow, services] {
        auto* window = mainWindow.findChild<SightWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!window) window = new SightWindow(mainWindow, services);
        window->show();
        window->raise();
        window->activateWindow();
    });
    return open;
}

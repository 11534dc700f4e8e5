// SPDX-License-Identifier: GPL-3.0-or-later
// The Tohlu Sight window as a navigator meets it: opened from the main
// window, its fields' filters and ranges, Work and its refusals, Use in
// Tohlu through the main window's own fields and command, and both sheets
// copied and saved. The figures are checked against tohlu-sheet --sight,
// which reads the same sight from its own operands.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "application.h"
#include "fields/field_rules.h"
#include "form8.h"
#include "open_window.h"
#include "recording_services.h"
#include "sight_window.h"
#include "worksheet_view.h"

namespace {

// A sight as the window's fields take it, and as the tool's operands say
// it; each written out in full, so neither is made from the other.
struct SightRow {
    QString body, date, ut, hsDeg, hsMin, ie;
    bool offTheArc;
    QString he;
    bool feet;
    QString limb, temp, pressure;
    QStringList operands;
};

const QStringList kDr = {"LDeg=8", "LMin=15", "LName=S", "LoDeg=62", "LoMin=30", "LoName=W"};

// What the tool prints for the sight and the DR.
QString ToolOutput(const QStringList& operands)
{
    QProcess tool;
    tool.start(QStringLiteral(TOHLU_SHEET), QStringList{"--sight"} + operands + kDr);
    if (!tool.waitForFinished(30000)) return QStringLiteral("(the tool did not finish)");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The first figure of the tool's line that starts with the label alone
// ("GHA", not "GHA 14h").
QString ToolFigure(const QString& output, const QString& label)
{
    const QRegularExpression line(
        QStringLiteral("^%1 +([NS]? ?-?\\d+°\\d\\d\\.\\d')").arg(QRegularExpression::escape(label)),
        QRegularExpression::MultilineOption);
    return line.match(output).captured(1);
}

// The words of each line of a PDF's page as poppler reads them, the blanks
// between them not counted.
QStringList PdfWords(const QString& pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0) return {QStringLiteral("<failed>")};
    return QString::fromUtf8(tool.readAllStandardOutput()).remove('\f').split('\n');
}

QStringList Words(const QStringList& lines)
{
    QStringList words;
    for (const QString& line : lines) words << line.simplified();
    while (!words.isEmpty() && words.last().isEmpty()) words.removeLast();
    return words;
}

}  // namespace

Q_DECLARE_METATYPE(SightRow)

class SightWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensByTheKeyAndTheMenu_data();
    void opensByTheKeyAndTheMenu();
    void tabOrderAndAccessKeys();
    void keyFilters_data();
    void keyFilters();
    void pasteMeetsTheFilter_data();
    void pasteMeetsTheFilter();
    void ranges_data();
    void ranges();
    void heightRangeFollowsTheUnit();
    void hsNinetyLocksTheMinutes();
    void leaveRule_data();
    void leaveRule();
    void wheelTurnsOnlyTheFocusedList();
    void limbIsTheSunsAndTheMoons();
    void workPrintsTheSheetAndSaysTheResult();
    void refusalsLeaveNoSheet_data();
    void refusalsLeaveNoSheet();
    void useInTohluWorksTheMainWindow_data();
    void useInTohluWorksTheMainWindow();
    void useInTohluMeetsTheMainWindowsRules();
    void copyAndSaveTakeBothSheets();
    void saveDialogsStartWhereTheLastSaveWent();
    void accessibleNames();

private:
    SightWindow* Open();
    QLineEdit* Field(const char* name) { return sight->findChild<QLineEdit*>(name); }
    QComboBox* List(const char* name) { return sight->findChild<QComboBox*>(name); }
    QLineEdit* MainField(const char* name) { return form->findChild<QLineEdit*>(name); }
    QPushButton* Command(const char* name) { return sight->findChild<QPushButton*>(name); }
    void SetDr();
    void Enter(const SightRow& row);
    QString SheetText() { return sight->findChild<QPlainTextEdit*>("txtSheet")->toPlainText(); }
    bool Flagged(QLineEdit* field)
    {
        return field->palette().color(QPalette::Base) == tohlu::OutOfRangeColour();
    }

    Form8* form = nullptr;
    SightWindow* sight = nullptr;
    RecordingServices services;
};

void SightWindowTest::initTestCase()
{
    PrepareApplication();
}

void SightWindowTest::init()
{
    services = RecordingServices();
    QVERIFY(OpenWindow(form, services));
    sight = nullptr;
}

void SightWindowTest::cleanup()
{
    delete form;  // and the sight window with it
    form = nullptr;
}

SightWindow* SightWindowTest::Open()
{
    form->findChild<QAction*>(QStringLiteral("actionSightWindow"))->trigger();
    sight = form->findChild<SightWindow*>();
    if (sight && QTest::qWaitFor([this] { return QApplication::activeWindow() == sight; }))
        return sight;
    return nullptr;
}

void SightWindowTest::SetDr()
{
    MainField("txtLDeg")->setText("8");
    MainField("txtLMin")->setText("15");
    form->findChild<QComboBox*>("cboL")->setCurrentIndex(1);  // S
    MainField("txtLoDeg")->setText("62");
    MainField("txtLoMin")->setText("30");
}

void SightWindowTest::Enter(const SightRow& row)
{
    List("cboBody")->setCurrentText(row.body);
    Field("txtDate")->setText(row.date);
    Field("txtUT")->setText(row.ut);
    Field("txtHsDeg")->setText(row.hsDeg);
    Field("txtHsMin")->setText(row.hsMin);
    Field("txtIE")->setText(row.ie);
    List("cboIE")->setCurrentIndex(row.offTheArc ? 1 : 0);
    Field("txtHE")->setText(row.he);
    List("cboHE")->setCurrentIndex(row.feet ? 1 : 0);
    List("cboLimb")->setCurrentIndex(row.limb == "U" ? 1 : 0);
    Field("txtTemp")->setText(row.temp);
    Field("txtPressure")->setText(row.pressure);
}

void SightWindowTest::opensByTheKeyAndTheMenu_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("F2 in a field") << true;
    QTest::newRow("the worksheet menu's item") << false;
}

void SightWindowTest::opensByTheKeyAndTheMenu()
{
    QFETCH(bool, byKey);
    const QSize mainSize = form->size();
    MainField("txtGHADeg")->setFocus();
    if (byKey) {
        QTest::keyClick(MainField("txtGHADeg"), Qt::Key_F2);
    } else {
        QMenu* menu = form->findChild<WorksheetView*>()->Menu();
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Sight from the almanac...")) item = a;
        QVERIFY(item && item->isEnabled());
        item->trigger();
    }
    sight = form->findChild<SightWindow*>();
    QVERIFY(sight);
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == sight; }));
    QCOMPARE(sight->windowTitle(), QStringLiteral("Tohlu Sight"));
    QCOMPARE(QApplication::focusWidget(), List("cboBody"));
    // It fits a 1366x768 screen beside its title bar and a panel.
    QVERIFY2(sight->width() <= 1366 && sight->height() <= 700,
             qPrintable(QStringLiteral("%1x%2").arg(sight->width()).arg(sight->height())));
    // Beside the main window, on the screen, where the screen has room for
    // both: on 1280 by 1024 it has, though neither side of the centred main
    // window has.
    const QRect room = sight->screen()->availableGeometry();
    if (room.width() >= form->frameGeometry().width() + sight->frameGeometry().width() + 8) {
        QVERIFY(!form->frameGeometry().intersects(sight->frameGeometry()));
        QVERIFY(room.contains(form->frameGeometry()) && room.contains(sight->frameGeometry()));
    }
    // Opened again, it is the same window, raised; the main window keeps its
    // size and its fields.
    QTest::keyClick(form, Qt::Key_F2);
    QCOMPARE(form->findChildren<SightWindow*>().size(), 1);
    QCOMPARE(form->size(), mainSize);
    QVERIFY(MainField("txtGHADeg")->text().isEmpty());
    QVERIFY(services.messages.isEmpty());
}

void SightWindowTest::tabOrderAndAccessKeys()
{
    QVERIFY(Open());
    const QStringList order = {"cboBody", "txtDate",     "txtUT",    "txtHsDeg",        "txtHsMin",
                               "txtIE",   "cboIE",       "txtHE",    "cboHE",           "cboLimb",
                               "txtTemp", "txtPressure", "cmdWork",  "cmdUse",          "cmdCopy",
                               "cmdSave", "cmdPrint",    "txtSheet", "txtStudentGHADeg"};
    // Copy, Save and Print wait for a sheet; with one, Tab stops at each.
    List("cboBody")->setCurrentText("Sun");
    Field("txtDate")->setText("2026-12-26");
    Field("txtUT")->setText("14:23:05");
    Field("txtHsDeg")->setText("27");
    Field("txtHE")->setText("3");
    QVERIFY(sight->Work());
    List("cboBody")->setFocus();
    for (const QString& name : order) {
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    const struct {
        Qt::Key key;
        const char* control;
    } keys[] = {{Qt::Key_B, "cboBody"},  {Qt::Key_D, "txtDate"},    {Qt::Key_T, "txtUT"},
                {Qt::Key_H, "txtHsDeg"}, {Qt::Key_I, "txtIE"},      {Qt::Key_E, "txtHE"},
                {Qt::Key_M, "txtTemp"},  {Qt::Key_R, "txtPressure"}};
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), k.key, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(k.control));
    }
    // Alt+W works the sight from wherever the focus is.
    Field("txtHsMin")->setText("15.9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    QVERIFY(SheetText().contains("27°15.9'"));
}

void SightWindowTest::keyFilters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");
    QTest::newRow("date takes digits and dashes") << "txtDate"
                                                  << "2026-12-26"
                                                  << "2026-12-26" << 0;
    // A date and a time keep their shape: each refused key beeps.
    QTest::newRow("date refuses a slash") << "txtDate"
                                          << "2026/12"
                                          << "2026" << 3;
    QTest::newRow("date's month in two digits") << "txtDate"
                                                << "2026-1-5"
                                                << "2026-15" << 1;
    QTest::newRow("date stops at ten characters") << "txtDate"
                                                  << "2026-12-261"
                                                  << "2026-12-26" << 0;
    QTest::newRow("UT takes colons") << "txtUT"
                                     << "14:23:05"
                                     << "14:23:05" << 0;
    QTest::newRow("UT refuses a point") << "txtUT"
                                        << "14.23"
                                        << "14" << 3;
    QTest::newRow("UT in two digits a part") << "txtUT"
                                             << "1:2:3"
                                             << "12:3" << 1;
    QTest::newRow("Hs degrees take digits only") << "txtHsDeg"
                                                 << "2.7"
                                                 << "27" << 1;
    QTest::newRow("Hs minutes take one point") << "txtHsMin"
                                               << "1.5.9"
                                               << "1.59" << 1;
    QTest::newRow("Hs minutes stop at four characters") << "txtHsMin"
                                                        << "15.95"
                                                        << "15.9" << 0;
    QTest::newRow("index error takes no sign") << "txtIE"
                                               << "-2.0"
                                               << "2.0" << 1;
    QTest::newRow("height of eye takes no unit") << "txtHE"
                                                 << "12ft"
                                                 << "12" << 2;
    QTest::newRow("temperature takes a leading sign") << "txtTemp"
                                                      << "-5.5"
                                                      << "-5.5" << 0;
    QTest::newRow("temperature takes a plus") << "txtTemp"
                                              << "+12"
                                              << "+12" << 0;
    QTest::newRow("temperature's sign only first") << "txtTemp"
                                                   << "5-"
                                                   << "5" << 1;
    QTest::newRow("pressure takes no sign") << "txtPressure"
                                            << "-1010"
                                            << "1010" << 1;
    QTest::newRow("pressure refuses a comma") << "txtPressure"
                                              << "1010,5"
                                              << "10105" << 1;
}

void SightWindowTest::keyFilters()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    QVERIFY(Open());
    QLineEdit* edit = Field(field.toLatin1().constData());
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(services.beeps, beeps);
}

void SightWindowTest::pasteMeetsTheFilter_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    // As typed, up to the first character the filter refuses.
    QTest::newRow("Ctrl+V into HE") << "txtHE"
                                    << ""
                                    << "1a5"
                                    << "ctrl+v"
                                    << "1" << 1;
    QTest::newRow("Ctrl+V into UT") << "txtUT"
                                    << ""
                                    << "12:3x"
                                    << "ctrl+v"
                                    << "12:3" << 1;
    QTest::newRow("Shift+Insert after minutes") << "txtHsMin"
                                                << "15"
                                                << ".9"
                                                << "shift+insert"
                                                << "15.9" << 0;
    QTest::newRow("degree sign into minutes") << "txtHsMin"
                                              << "15"
                                              << "°9'"
                                              << "ctrl+v"
                                              << "15" << 1;
    QTest::newRow("the menu's Paste into Date") << "txtDate"
                                                << ""
                                                << "2026-12-2x"
                                                << "menu"
                                                << "2026-12-2" << 1;
}

void SightWindowTest::pasteMeetsTheFilter()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, way);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    QVERIFY(Open());
    QLineEdit* edit = Field(field.toLatin1().constData());
    edit->setText(before);
    edit->setFocus();
    edit->end(false);
    QGuiApplication::clipboard()->setText(clipboard);
    if (way == "ctrl+v") {
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "shift+insert") {
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // The field's menu opens on the menu key, with its edit commands.
        QTest::keyClick(edit, Qt::Key_Menu);
        QMenu* menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            menu = sight->findChild<QMenu*>("fieldMenu");
            return menu && menu->isVisible();
        }));
        QAction* paste = menu->findChild<QAction*>("actionPaste");
        QVERIFY(paste && paste->isEnabled());
        paste->trigger();
        menu->close();
    }
    QCOMPARE(edit->text(), after);
    QCOMPARE(services.beeps, beeps);
    // A drop brings nothing, as in the main window.
    QVERIFY(!edit->acceptDrops());
}

void SightWindowTest::ranges_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("flagged");
    QTest::newRow("month 12") << "txtDate"
                              << "2026-12" << false;
    QTest::newRow("month 13") << "txtDate"
                              << "2026-13" << true;
    QTest::newRow("month 00") << "txtDate"
                              << "2026-00" << true;
    QTest::newRow("a month not yet typed") << "txtDate"
                                           << "2026-1" << false;
    QTest::newRow("29 February of a leap year") << "txtDate"
                                                << "2028-02-29" << false;
    QTest::newRow("29 February of another") << "txtDate"
                                            << "2026-02-29" << true;
    QTest::newRow("31 April") << "txtDate"
                              << "2026-04-31" << true;
    QTest::newRow("day 00") << "txtDate"
                            << "2026-12-00" << true;
    QTest::newRow("23:59:59") << "txtUT"
                              << "23:59:59" << false;
    QTest::newRow("24:00:00") << "txtUT"
                              << "24:00:00" << true;
    QTest::newRow("minute 60") << "txtUT"
                               << "12:60" << true;
    QTest::newRow("second 60") << "txtUT"
                               << "12:00:60" << true;
    QTest::newRow("Hs 90 degrees") << "txtHsDeg"
                                   << "90" << false;
    QTest::newRow("Hs 91 degrees") << "txtHsDeg"
                                   << "91" << true;
    QTest::newRow("Hs 59.9 minutes") << "txtHsMin"
                                     << "59.9" << false;
    QTest::newRow("Hs 60 minutes") << "txtHsMin"
                                   << "60" << true;
    QTest::newRow("index error 59.9") << "txtIE"
                                      << "59.9" << false;
    QTest::newRow("index error 60") << "txtIE"
                                    << "60" << true;
    QTest::newRow("height of eye 100 m") << "txtHE"
                                         << "100" << false;
    QTest::newRow("height of eye 100.1 m") << "txtHE"
                                           << "100.1" << true;
    QTest::newRow("-90 °C") << "txtTemp"
                            << "-90" << false;
    QTest::newRow("-91 °C") << "txtTemp"
                            << "-91" << true;
    QTest::newRow("+61 °C") << "txtTemp"
                            << "61" << true;
    QTest::newRow("1100 hPa") << "txtPressure"
                              << "1100" << false;
    QTest::newRow("1101 hPa") << "txtPressure"
                              << "1101" << true;
    // On the way to 1010, a pressure passes through small numbers; it is
    // flagged once no digits to come bring it to 800.
    QTest::newRow("10 hPa, typing") << "txtPressure"
                                    << "10" << false;
    QTest::newRow("80 hPa, typing") << "txtPressure"
                                    << "80" << false;
    QTest::newRow("7 hPa, typing") << "txtPressure"
                                   << "7" << true;
    QTest::newRow("799.5 hPa") << "txtPressure"
                               << "799.5" << true;
    QTest::newRow("1100.5 hPa") << "txtPressure"
                                << "1100.5" << true;
}

void SightWindowTest::ranges()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, flagged);
    QVERIFY(Open());
    QLineEdit* edit = Field(field.toLatin1().constData());
    edit->setText(text);
    QCOMPARE(Flagged(edit), flagged);
    QCOMPARE(services.messages, flagged ? QStringList{"Out of Range"} : QStringList());
    // Back in range, the flag goes.
    edit->setText(QString());
    QVERIFY(!Flagged(edit));
}

void SightWindowTest::heightRangeFollowsTheUnit()
{
    QVERIFY(Open());
    QLineEdit* he = Field("txtHE");
    List("cboHE")->setCurrentText("ft");
    he->setText("328");
    QVERIFY(!Flagged(he));
    he->setText("329");
    QVERIFY(Flagged(he));
    he->setText("300");
    QVERIFY(!Flagged(he));
    // 300 ft is 91 m; 300 m is beyond the dip's table.
    List("cboHE")->setCurrentText("m");
    QVERIFY(Flagged(he));
    QCOMPARE(services.messages, (QStringList{"Out of Range", "Out of Range"}));
}

// Hs as the main window's degrees and minutes: at 90 degrees the minutes are
// locked, and the degrees flagged if the minutes hold any.
void SightWindowTest::hsNinetyLocksTheMinutes()
{
    QVERIFY(Open());
    QLineEdit *deg = Field("txtHsDeg"), *min = Field("txtHsMin");
    deg->setText("90");
    QVERIFY(!min->isEnabled() && !Flagged(deg));
    QVERIFY(services.messages.isEmpty());
    deg->setText("89");
    QVERIFY(min->isEnabled());
    min->setText("0.1");
    deg->setFocus();
    QTest::keyClicks(deg, "90");
    QCOMPARE(deg->text(), QStringLiteral("90"));
    QVERIFY(!min->isEnabled() && Flagged(deg) && !Flagged(min));
    QCOMPARE(services.messages, QStringList{"Out of Range"});
    // The focus may leave 90 for the minutes' fault to be seen to.
    QTest::keyClick(deg, Qt::Key_Tab);
    QVERIFY(!deg->hasFocus());
    // Worked so, the window says what the two fields take.
    QVERIFY(!sight->Work());
    QVERIFY2(services.messages.last().startsWith(
                 "Hs 90° 0.1': Hs degrees take 0 to 90 and Hs minutes 0 to 59.9"),
             qPrintable(services.messages.last()));
}

// The leave rule: a field out of range keeps the focus after its box, a
// pressure below 800 hPa too, flagged as it is left.
void SightWindowTest::leaveRule_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("boxes");
    QTest::newRow("Hs 91") << "txtHsDeg"
                           << "91" << true << 1;
    QTest::newRow("Hs 27") << "txtHsDeg"
                           << "27" << false << 0;
    QTest::newRow("month 13") << "txtDate"
                              << "2026-13" << true << 1;
    QTest::newRow("hour 24") << "txtUT"
                             << "24" << true << 1;
    QTest::newRow("-91 °C") << "txtTemp"
                            << "-91" << true << 1;
    QTest::newRow("pressure 80") << "txtPressure"
                                 << "80" << true << 1;
    // Each key that leaves it out of range gives the box, as in the main
    // window: 7, 70 and 700 can never come to 800.
    QTest::newRow("pressure 700") << "txtPressure"
                                  << "700" << true << 3;
    QTest::newRow("pressure 1010") << "txtPressure"
                                   << "1010" << false << 0;
    QTest::newRow("pressure 1101") << "txtPressure"
                                   << "1101" << true << 1;
}

void SightWindowTest::leaveRule()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, held);
    QFETCH(int, boxes);
    QVERIFY(Open());
    QLineEdit* edit = Field(field.toLatin1().constData());
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->hasFocus(), held);
    QCOMPARE(Flagged(edit), held);
    QCOMPARE(services.messages.size(), boxes);
    // Nor does an access key take the focus away, or press a command.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
    QCOMPARE(edit->hasFocus(), held);
    // Left, the focus lets Work run, and refuse the sight half given.
    QCOMPARE(services.messages.size(), held ? boxes : boxes + 1);
}

void SightWindowTest::wheelTurnsOnlyTheFocusedList()
{
    QVERIFY(Open());
    QComboBox* body = List("cboBody");
    Field("txtDate")->setFocus();
    auto turn = [body] {
        const QPoint centre = body->rect().center();
        QWheelEvent wheel(centre, body->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(body, &wheel);
    };
    turn();
    QCOMPARE(body->currentIndex(), 0);
    body->setFocus();
    turn();
    QCOMPARE(body->currentIndex(), 1);
}

void SightWindowTest::limbIsTheSunsAndTheMoons()
{
    QVERIFY(Open());
    QComboBox* body = List("cboBody");
    // The almanac's bodies but Aries, in its spelling and order.
    QStringList names;
    for (const tohlu::almanac::Body& b : tohlu::almanac::Bodies())
        if (b.kind != tohlu::almanac::BodyKind::Aries)
            names << QString::fromUtf8(b.name.data(), qsizetype(b.name.size()));
    QStringList items;
    for (int i = 0; i < body->count(); ++i) items << body->itemText(i);
    QCOMPARE(items, names);
    QVERIFY(items.contains("Rigil Kentaurus") && items.contains("Polaris"));

    for (const auto& [name, limb] : {std::pair{"Sun", true}, std::pair{"Moon", true},
                                     std::pair{"Venus", false}, std::pair{"Sirius", false}}) {
        body->setCurrentText(QString::fromLatin1(name));
        QCOMPARE(List("cboLimb")->isEnabled(), limb);
        QCOMPARE(sight->Texts().limb.empty(), !limb);
    }
}

void SightWindowTest::workPrintsTheSheetAndSaysTheResult()
{
    QVERIFY(Open());
    const SightRow row{"Sun", "2026-12-26", "14:23:05", "27", "15.9", "2.0", false,
                       "3",   false,        "L",        "",   "",     {}};
    Enter(row);
    Command("cmdWork")->click();
    const QString tool =
        ToolOutput({"Body=Sun", "Date=2026-12-26", "UT=14:23:05", "Hs=27 15.9", "IE=2.0", "HE=3"});
    // The tool prints the same lines, then a blank line and the worksheet.
    QVERIFY(SheetText().count('\n') > 10);
    QCOMPARE(SheetText(), sight->SheetText());
    QCOMPARE(SheetText() + "\n", tool.left(SheetText().size() + 1));
    QVERIFY(services.messages.isEmpty());
    // Heard in one sentence, the figures the form works out.
    const auto* note = sight->findChild<QWidget*>("pressAnnouncement");
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->accessibleName(),
             QStringLiteral("GHA %1, Dec %2, Ho %3")
                 .arg(ToolFigure(tool, "GHA"), ToolFigure(tool, "Dec"), ToolFigure(tool, "Ho")));
    QVERIFY(Command("cmdCopy")->isEnabled());
    // The main window is not touched by Work.
    QVERIFY(MainField("txtGHADeg")->text().isEmpty());
    QVERIFY(form->findChild<WorksheetView*>()->Text().isEmpty());
}

void SightWindowTest::refusalsLeaveNoSheet_data()
{
    // Fields and their new texts, "field=text".
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("message");
    QTest::newRow("no Hs") << QStringList{"txtHsDeg=", "txtHsMin="}
                           << "Give Hs: Hs degrees take 0 to 90 and Hs minutes 0 to 59.9";
    QTest::newRow("no height of eye") << QStringList{"txtHE="} << "HE is not given";
    QTest::newRow("30 February") << QStringList{"txtDate=2026-02-30"}
                                 << "2026-02-30 is not a date of the calendar";
    QTest::newRow("a date written short") << QStringList{"txtDate=26-12-26"} << "Date \"26-12-26\"";
    QTest::newRow("before the ephemeris")
        << QStringList{"txtDate=1700-01-01"} << "1700-01-01 is outside the ephemeris";
    QTest::newRow("24:00:00") << QStringList{"txtUT=24:00:00"} << "UT \"24:00:00\"";
    QTest::newRow("pressure below any atmosphere")
        << QStringList{"txtPressure=10"} << "The pressure";
    // What the window's fields cannot make is said in their words.
    QTest::newRow("Hs minutes a point alone")
        << QStringList{"txtHsMin=."}
        << "Hs 27° .': Hs degrees take 0 to 90 and Hs minutes 0 to 59.9, none at 90 degrees.";
    QTest::newRow("height of eye a point alone")
        << QStringList{"txtHE=."} << "Height of eye \".\": Range 0 to 100 m (328 ft).";
    QTest::newRow("index error flagged")
        << QStringList{"txtIE=61"} << "Index error \"61\": Range 0 to 59.9, on or off the arc.";
    QTest::newRow("Ha below the horizon")
        << QStringList{"txtHsDeg=0", "txtHsMin=2"} << "Ha is below 0°";
}

void SightWindowTest::refusalsLeaveNoSheet()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, message);
    QVERIFY(Open());
    Enter(
        {"Sun", "2026-12-26", "14:23:05", "27", "15.9", "2.0", false, "3", false, "L", "", "", {}});
    QVERIFY(sight->Work());
    SetDr();
    const QString mainBefore = MainField("txtLDeg")->text();
    for (const QString& change : changes)
        Field(change.section('=', 0, 0).toLatin1().constData())->setText(change.section('=', 1));
    services.messages.clear();
    // Use in Tohlu works the sight first: refused, it puts nothing into the
    // main window and presses nothing there.
    Command("cmdUse")->click();
    QVERIFY2(!services.messages.isEmpty() && services.messages.last().startsWith(message),
             qPrintable(services.messages.join(" | ")));
    QVERIFY(SheetText().isEmpty());
    QVERIFY(sight->SheetText().isEmpty());
    QVERIFY(!Command("cmdCopy")->isEnabled() && !Command("cmdSave")->isEnabled());
    QVERIFY(MainField("txtGHADeg")->text().isEmpty());
    QCOMPARE(MainField("txtLDeg")->text(), mainBefore);
    QVERIFY(form->findChild<WorksheetView*>()->Text().isEmpty());
}

void SightWindowTest::useInTohluWorksTheMainWindow_data()
{
    QTest::addColumn<SightRow>("row");
    QTest::addColumn<bool>("belowHorizon");
    QTest::newRow("the Sun, lower limb")
        << SightRow{"Sun",
                    "2026-12-26",
                    "14:23:05",
                    "27",
                    "15.9",
                    "2.0",
                    false,
                    "3",
                    false,
                    "L",
                    "",
                    "",
                    {"Body=Sun", "Date=2026-12-26", "UT=14:23:05", "Hs=27 15.9", "IE=2.0", "HE=3"}}
        << false;
    QTest::newRow("the Moon, upper limb, feet, cold and high pressure")
        << SightRow{"Moon",
                    "2027-03-10",
                    "03:15:40",
                    "45",
                    "20.5",
                    "1.5",
                    true,
                    "12",
                    true,
                    "U",
                    "-5",
                    "1025",
                    {"Body=Moon", "Date=2027-03-10", "UT=03:15:40", "Hs=45 20.5", "IE=-1.5",
                     "HE=12 ft", "Limb=U", "Temp=-5", "Pressure=1025"}}
        << false;
    QTest::newRow("a star of two words, south")
        << SightRow{"Rigil Kentaurus",
                    "2030-06-01",
                    "22:05:00",
                    "33",
                    "",
                    "",
                    false,
                    "4.5",
                    false,
                    "L",
                    "",
                    "",
                    {"Body=Rigil Kentaurus", "Date=2030-06-01", "UT=22:05:00", "Hs=33 0", "HE=4.5"}}
        << false;
    QTest::newRow("Venus") << SightRow{"Venus",
                                       "2026-12-26",
                                       "08:00:00",
                                       "12",
                                       "3.2",
                                       "0.4",
                                       false,
                                       "2",
                                       false,
                                       "L",
                                       "",
                                       "",
                                       {"Body=Venus", "Date=2026-12-26", "UT=08:00:00", "Hs=12 3.2",
                                        "IE=0.4", "HE=2"}}
                           << false;
    // Below the horizon the main window takes the minutes with their sign
    // and empties and locks the degrees.
    QTest::newRow("the Sun's lower limb below the horizon")
        << SightRow{"Sun",
                    "2026-12-26",
                    "14:23:05",
                    "0",
                    "16",
                    "",
                    false,
                    "3",
                    false,
                    "L",
                    "",
                    "",
                    {"Body=Sun", "Date=2026-12-26", "UT=14:23:05", "Hs=0 16", "HE=3"}}
        << true;
}

void SightWindowTest::useInTohluWorksTheMainWindow()
{
    QFETCH(SightRow, row);
    QFETCH(bool, belowHorizon);
    QVERIFY(Open());
    SetDr();
    // What the main window held before is typed over, its locks undone.
    MainField("txtDecDeg")->setText("90");
    MainField("txtHoMin")->setText("-5");
    Enter(row);
    services.messages.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
    const QString tool = ToolOutput(row.operands);
    const QString worksheet = form->findChild<WorksheetView*>()->Text();
    QVERIFY(!worksheet.isEmpty());
    QCOMPARE(SheetText() + "\n" + worksheet, tool);
    QVERIFY(MainField("txtDecMin")->isEnabled());
    QCOMPARE(MainField("txtHoDeg")->isEnabled(), !belowHorizon);
    QCOMPARE(MainField("txtHoDeg")->text().isEmpty(), belowHorizon);
    QCOMPARE(MainField("txtHoMin")->text().startsWith('-'), belowHorizon);
    // Copy takes both sheets as the tool prints them.
    QGuiApplication::clipboard()->clear();
    Command("cmdCopy")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), tool);
    // The DR stays the navigator's.
    QCOMPARE(MainField("txtLDeg")->text(), QStringLiteral("8"));
    QCOMPARE(MainField("txtLoMin")->text(), QStringLiteral("30"));
}

void SightWindowTest::useInTohluMeetsTheMainWindowsRules()
{
    QVERIFY(Open());
    SetDr();
    // A DR latitude beyond its limit holds the main window's focus: its
    // Tohlu does nothing, and the sight window says so rather than leave
    // another sight's worksheet standing as this one's.
    QLineEdit* lDeg = MainField("txtLDeg");
    lDeg->setFocus();
    lDeg->setText("95");
    services.messages.clear();
    Enter(
        {"Sun", "2026-12-26", "14:23:05", "27", "15.9", "2.0", false, "3", false, "L", "", "", {}});
    Command("cmdUse")->click();
    QVERIFY(form->findChild<WorksheetView*>()->Text().isEmpty());
    QVERIFY2(!services.messages.isEmpty() &&
                 services.messages.last().startsWith("Tohlu cannot work the sight"),
             qPrintable(services.messages.join(" | ")));
    // The copy then holds the sight's lines alone.
    Command("cmdCopy")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), sight->SheetText());
}

void SightWindowTest::copyAndSaveTakeBothSheets()
{
    QVERIFY(Open());
    SetDr();
    Enter(
        {"Sun", "2026-12-26", "14:23:05", "27", "15.9", "2.0", false, "3", false, "L", "", "", {}});
    sight->UseInTohlu();
    const QString both = sight->SheetText() + "\n" + form->findChild<WorksheetView*>()->Text();
    QCOMPARE(sight->Document().text, both);
    QVERIFY(sight->Document().title.contains("Sun 2026-12-26 14:23:05 UT"));
    QVERIFY(sight->Document().title.contains("DR 8°15' S 62°30' W"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = dir.filePath("both.txt"), pdf = dir.filePath("both.pdf");
    QVERIFY(sight->SaveAs(text, SheetFormat::Text));
    QFile saved(text);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()), both);
    QVERIFY(sight->SaveAs(pdf, SheetFormat::Pdf));
    QFile page(pdf);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.read(5) == "%PDF-");
    // Printed to a file, the page holds both sheets, line for line.
    const QString printed = dir.filePath("printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QVERIFY(sight->PrintTo(printer));
    QCOMPARE(Words(PdfWords(printed)), Words(both.split('\n')));
    QCOMPARE(Words(PdfWords(pdf)), Words(both.split('\n')));
    QVERIFY(services.messages.size() <= 1);  // the main window's intercept warning
    services.messages.clear();
    QVERIFY(!sight->SaveAs(dir.filePath("gone/both.txt"), SheetFormat::Text));
    QCOMPARE(services.messages.size(), 1);
    QVERIFY(services.messages.first().startsWith("Cannot save"));

    // Once the main window's GHA is another, its worksheet is not this
    // sight's to carry.
    MainField("txtGHADeg")->setText("100");
    QCOMPARE(sight->Document().text, sight->SheetText());
}

// Whichever window saved last, every Save dialog of the main window, the
// sight's and the plot's starts in that folder.
void SightWindowTest::saveDialogsStartWhereTheLastSaveWent()
{
    QVERIFY(Open());
    SetDr();
    Enter(
        {"Sun", "2026-12-26", "14:23:05", "27", "15.9", "2.0", false, "3", false, "L", "", "", {}});
    Command("cmdUse")->click();
    QVERIFY(!form->findChild<WorksheetView*>()->Text().isEmpty());
    form->findChild<QAction*>("actionPlotSight")->trigger();
    auto* plot = form->findChild<QWidget*>("plotWindow");
    QVERIFY(plot);
    services.messages.clear();  // the worksheet's warning
    QTemporaryDir first, second;
    // Each press opens the dialog; it is read, then saved into a folder or
    // closed.
    const struct {
        QPushButton* save;
        QString startsIn, savesIn;
    } presses[] = {
        {Command("cmdSave"), QString(), first.path()},
        {plot->findChild<QPushButton*>("plotSave"), first.path(), second.path()},
        {Command("cmdSave"), second.path(), QString()},
        {plot->findChild<QPushButton*>("plotSave"), second.path(), QString()},
    };
    for (const auto& press : presses) {
        QString startFolder;
        QTimer::singleShot(0, this, [&] {
            QFileDialog* dialog = nullptr;
            if (!QTest::qWaitFor([&] {
                    return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
                }))
                return;
            startFolder = dialog->directory().absolutePath();
            if (press.savesIn.isEmpty()) return dialog->reject();
            dialog->selectFile(QDir(press.savesIn).filePath("saved"));
            static_cast<QDialog*>(dialog)->accept();
        });
        press.save->click();
        if (!press.startsIn.isEmpty()) QCOMPARE(startFolder, QDir(press.startsIn).absolutePath());
    }
    QVERIFY(QFileInfo(QDir(first.path()).filePath("saved.pdf")).isFile());
    QVERIFY(QFileInfo(QDir(second.path()).filePath("saved.svg")).isFile());
    QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.join(" | ")));
}

void SightWindowTest::accessibleNames()
{
    QVERIFY(Open());
    auto name = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A list is named by its label, as Orca hears it.
        const auto labels = a->relations(QAccessible::Label);
        return !qobject_cast<QComboBox*>(w) || labels.isEmpty()
                   ? a->text(QAccessible::Name)
                   : labels.first().first->text(QAccessible::Name);
    };
    const struct {
        const char* control;
        const char* heard;
    } names[] = {
        {"cboBody", "Body"},           {"txtDate", "Date"},        {"txtUT", "UT"},
        {"txtHsDeg", "Hs degrees"},    {"txtHsMin", "Hs minutes"}, {"txtIE", "Index error"},
        {"cboIE", "Index error side"}, {"txtHE", "Height of eye"}, {"cboHE", "Height of eye unit"},
        {"cboLimb", "Limb"},           {"txtTemp", "Temperature"}, {"txtPressure", "Pressure"},
        {"cmdWork", "Work"},           {"cmdUse", "Use in Tohlu"}, {"txtSheet", "Sight sheet"},
    };
    for (const auto& n : names) {
        QWidget* w = sight->findChild<QWidget*>(QString::fromLatin1(n.control));
        QVERIFY2(w, n.control);
        QCOMPARE(name(w), QString::fromUtf8(n.heard));
        // A list by its one label; a field by its name alone, not the caption
        // beside it ("Hs"), which Orca would say instead.
        QCOMPARE(QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label).size(),
                 qobject_cast<QComboBox*>(w) ? 1 : 0);
    }
    // The sheet reads as text, line by line.
    Enter(
        {"Sun", "2026-12-26", "14:23:05", "27", "15.9", "2.0", false, "3", false, "L", "", "", {}});
    QVERIFY(sight->Work());
    QAccessibleTextInterface* sheet =
        QAccessible::queryAccessibleInterface(sight->findChild<QWidget*>("txtSheet"))
            ->textInterface();
    QVERIFY(sheet);
    // Read a line at a time from where the last one ended, as a screen
    // reader's say-all does: every line moves on, and they make the text.
    QString read;
    int lines = 0;
    for (int offset = 0; offset < sheet->characterCount(); ++lines) {
        int start = 0, end = 0;
        read += sheet->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        QVERIFY2(end > offset, qPrintable(QString::number(offset)));
        offset = end;
    }
    QCOMPARE(read, sight->SheetText());
    QCOMPARE(lines, int(sight->SheetText().count('\n')));
}

QTEST_MAIN(SightWindowTest)
#include "sight_window_test.moc"

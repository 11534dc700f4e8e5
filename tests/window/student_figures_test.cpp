// SPDX-License-Identifier: GPL-3.0-or-later
// The sight window's "Student's figures": each field's key filter, range
// and name, and Work marking the student's figures as tohlu-sheet marks a
// class: the same hand-back lines, the slip's words on the first, and the
// same heard in the result's sentence.
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "application.h"
#include "fields/field_rules.h"
#include "form8.h"
#include "open_window.h"
#include "recording_services.h"
#include "sight_window.h"

namespace {

// What the tool hands back for a class file of one student: its lines that
// start "student ".
QStringList ToolHandBack(const QString& csv)
{
    // Starts the tool as a child process, feeds it the class file on standard input and reads the
    // answer from its standard output. Tests can therefore compare the window with what the tool
    // really prints, not with a copy of its text.
    QProcess tool;
    tool.start(QStringLiteral(TOHLU_SHEET), {QStringLiteral("--batch"), QStringLiteral("-")});
    tool.write(csv.toUtf8());
    // Closing the channel gives the tool its end of input; a reader that waits for the end of the
    // file would otherwise run into the timeout.
    tool.closeWriteChannel();
    // The wait also fails when the program can't be started. The one-line list makes the caller's
    // comparison fail with readable text instead of an empty answer.
    if (!tool.waitForFinished(30000)) return {QStringLiteral("(the tool did not finish)")};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("student "))) lines << line;
    return lines;
}

}  // namespace

// Qt Test calls init() before and cleanup() after every data row, so each row works on a newly
// opened main window and sight window with a cleared recorder. The rows share no typed text, beeps
// or messages. The sight window is reached through the main window, as a user opens it, and the
// tests then drive its controls by object name.
class StudentFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(); }
    void init();
    void cleanup();

    void keyFiltersAndRanges_data();
    void keyFiltersAndRanges();
    void namesAndTabOrder();
    void workHandsBackAsTheToolDoes_data();
    void workHandsBackAsTheToolDoes();

private:
    // Looks the control up by object name and gives null when no line edit has that name. The last
    // loop of workHandsBackAsTheToolDoes relies on this to pass over the lists.
    QLineEdit* Field(const char* name) { return sight->findChild<QLineEdit*>(name); }
    QString SheetText() { return sight->findChild<QPlainTextEdit*>("txtSheet")->toPlainText(); }

    Form8* form = nullptr;
    SightWindow* sight = nullptr;
    // The window under test reports its beeps and messages here. Assigning to it in init() empties
    // the record without moving the object.
    RecordingServices services;
};

void StudentFiguresTest::init()
{
    // Cleared before the window opens, since the tests compare the exact number of beeps and would
    // otherwise count those of the row before.
    services = RecordingServices();
    QVERIFY(OpenWindow(form, services));
    form->findChild<QAction*>(QStringLiteral("actionSightWindow"))->trigger();
    sight = form->findChild<SightWindow*>();
    // The window has to be active before a test starts: the focus widget that the key tests ask
    // for exists only in the active window.
    QVERIFY(sight && QTest::qWaitFor([this] { return QApplication::activeWindow() == sight; }));
}

void StudentFiguresTest::cleanup()
{
    // The sight window is a child of the form and goes with it.
    delete form;
    // Nulled so that, should the next init() fail before a form is made, cleanup() deletes null
    // and not the same form twice.
    form = nullptr;
}

void StudentFiguresTest::keyFiltersAndRanges_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // One beep is expected per refused key. "3.5" in a degrees field keeps 3, refuses the point
    // with a beep and keeps 5, which leaves "35".
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("outOfRange");
    QTest::newRow("GHA degrees to 359") << "txtStudentGHADeg"
                                        << "359"
                                        << "359" << 0 << false;
    // Filter and range are separate rules: 360 is made of allowed digits, so it stays in the field
    // without a beep, yet is marked as out of range.
    QTest::newRow("GHA degrees not 360") << "txtStudentGHADeg"
                                         << "360"
                                         << "360" << 0 << true;
    QTest::newRow("GHA degrees take no point") << "txtStudentGHADeg"
                                               << "3.5"
                                               << "35" << 1 << false;
    QTest::newRow("GHA minutes below 60") << "txtStudentGHAMin"
                                          << "60"
                                          << "60" << 0 << true;
    QTest::newRow("Dec degrees to 90") << "txtStudentDecDeg"
                                       << "91"
                                       << "91" << 0 << true;
    QTest::newRow("Ho minutes below the horizon") << "txtStudentHoMin"
                                                  << "-12.5"
                                                  << "-12.5" << 0 << false;
    QTest::newRow("Ho minutes' sign only first") << "txtStudentHoMin"
                                                 << "1-2"
                                                 << "12" << 1 << false;
    QTest::newRow("Zn to 360") << "txtStudentZn"
                               << "360.1"
                               << "360.1" << 0 << true;
    QTest::newRow("Zn takes no letter") << "txtStudentZn"
                                        << "N89"
                                        << "89" << 1 << false;
    QTest::newRow("intercept in miles") << "txtStudentIntercept"
                                        << "12"
                                        << "12" << 0 << false;
}

void StudentFiguresTest::keyFiltersAndRanges()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    QFETCH(bool, outOfRange);
    QLineEdit* edit = Field(field.toLatin1().constData());
    QVERIFY(edit);
    edit->setFocus();
    // Typed key by key, because setText would go round the key filter.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(services.beeps, beeps);
    // Read while the field still has the focus, so the colour and the message must come during
    // typing, not on leaving the field. Both are compared with the flag, so a row within range
    // fails if either appears.
    QCOMPARE(edit->palette().color(QPalette::Base) == tohlu::OutOfRangeColour(), outOfRange);
    QCOMPARE(services.messages.contains(tohlu::OutOfRangeMessage()), outOfRange);
}

void StudentFiguresTest::namesAndTabOrder()
{
    // The order of the rows is itself under test: it is the order in which Tab must reach the
    // controls.
    const struct {
        const char* control;
        const char* heard;
    } names[] = {
        {"txtStudentGHADeg", "Student's GHA degrees"},
        {"txtStudentGHAMin", "Student's GHA minutes"},
        {"txtStudentDecDeg", "Student's Dec degrees"},
        {"txtStudentDecMin", "Student's Dec minutes"},
        {"cboStudentDecName", "Student's Dec name"},
        {"txtStudentHoDeg", "Student's Ho degrees"},
        {"txtStudentHoMin", "Student's Ho minutes"},
        {"txtStudentHcDeg", "Student's Hc degrees"},
        {"txtStudentHcMin", "Student's Hc minutes"},
        {"txtStudentZn", "Student's Zn degrees"},
        {"txtStudentIntercept", "Student's intercept, miles"},
        {"cboStudentDirection", "Student's direction"},
    };
    // Tab goes from the sheet through the group in the form's order, then
    // back to Body.
    sight->findChild<QPlainTextEdit*>("txtSheet")->setFocus();
    for (const auto& n : names) {
        // The key goes to whichever widget now has the focus, so each step starts where the last
        // one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        QCOMPARE(w->objectName(), QString::fromLatin1(n.control));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A list is heard by its label, as the window's own are (the
        // group's title labels it too).
        if (qobject_cast<QComboBox*>(w)) {
            // All labels are collected and one match is enough, as the group's title is among
            // them.
            QStringList labels;
            for (const auto& [label, relation] : a->relations(QAccessible::Label))
                labels << label->text(QAccessible::Name);
            QVERIFY2(labels.contains(QString::fromUtf8(n.heard)), qPrintable(labels.join(", ")));
        } else {
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(n.heard));
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cboBody"));
}

void StudentFiguresTest::workHandsBackAsTheToolDoes_data()
{
    // The student's figures, "field=text", and the columns the tool's class
    // file gives them in, written as the window writes them on its sheet.
    QTest::addColumn<QStringList>("typed");
    // The columns and cells are appended to the class file's header and row, so both must list the
    // same fields in the same order.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("cells");
    // The sight's own Ho is 27°25.3'. A 2.0' correction added instead of subtracted moves it by
    // twice its size, to 27°29.3', hence the 4.0'.
    QTest::addColumn<QString>("firstLine");
    // 2.0' on the arc taken the wrong way: Ho 4.0' too great.
    QTest::newRow("the index correction's sign")
        << QStringList{"txtStudentGHADeg=35",   "txtStudentGHAMin=37.5", "txtStudentDecDeg=23",
                       "txtStudentDecMin=21.0", "cboStudentDecName=S",   "txtStudentHoDeg=27",
                       "txtStudentHoMin=29.3"}
        << "GHA,Dec,Ho"
        << "35\u00b037.5',S 23\u00b021.0',27\u00b029.3'"
        << "student Ho 27\u00b029.3' differs by 4.0': the index correction (2.0' on the arc) was "
           "applied with the wrong sign";
    // Ten minutes of GHA and six of Ho: no slip explains both.
    QTest::newRow("no slip") << QStringList{"txtStudentGHADeg=35", "txtStudentGHAMin=27.5",
                                            "txtStudentHoDeg=27", "txtStudentHoMin=31.3"}
                             << "GHA,Ho"
                             << "35\u00b027.5',27\u00b031.3'"
                             << "student GHA 35\u00b027.5' differs by -10.0'";
}

void StudentFiguresTest::workHandsBackAsTheToolDoes()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, columns);
    QFETCH(QString, cells);
    QFETCH(QString, firstLine);
    // The DR the reduction takes, in the main window.
    for (const auto& [name, text] :
         {std::pair{"txtLDeg", "8"}, {"txtLMin", "15"}, {"txtLoDeg", "62"}, {"txtLoMin", "30"}})
        form->findChild<QLineEdit*>(name)->setText(text);
    // The sight entered here must match the row given to the tool further down; change both
    // together. Limb, N and W are spelled out in that row but not set here, so the window's
    // starting choices have to agree with them.
    sight->findChild<QComboBox*>("cboBody")->setCurrentText("Sun");
    Field("txtDate")->setText("2026-12-26");
    Field("txtUT")->setText("14:23:05");
    Field("txtHsDeg")->setText("27");
    Field("txtHsMin")->setText("15.9");
    Field("txtIE")->setText("2.0");
    Field("txtHE")->setText("3");
    for (const QString& change : typed) {
        // "txtStudentGHADeg=35" gives the name before the first "=" and the text after it. The
        // name is tried as a list first, then as a line edit.
        const QString name = change.section('=', 0, 0), text = change.section('=', 1);
        if (auto* list = sight->findChild<QComboBox*>(name))
            list->setCurrentText(text);
        else
            Field(name.toLatin1().constData())->setText(text);
    }
    // Work succeeds even though the student's figures are wrong; differences are reported, not
    // treated as a failure.
    QVERIFY(sight->Work());

    const QStringList tool =
        ToolHandBack("Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName," + columns +
                     "\nSun,2026-12-26,14:23:05,27 15.9,2.0,3,L,8,15,N,62,30,W," + cells + "\n");
    // Must come before first(), which may not be called on an empty list.
    QVERIFY(!tool.isEmpty());
    QCOMPARE(tool.first(), firstLine);
    // The sheet ends with the tool's lines, after a blank line.
    QVERIFY2(SheetText().endsWith("\n\n" + tool.join('\n') + '\n'),
             qPrintable(SheetText().right(300)));
    // Heard after the figures in the result's sentence.
    const auto* note = sight->findChild<QWidget*>("pressAnnouncement");
    QVERIFY(note);
    QVERIFY2(note->accessibleName().endsWith(". " + tool.join(". ")),
             qPrintable(note->accessibleName()));
    // Figures that agree leave the sheet as it was.
    for (const QString& change : typed)
        if (auto* edit = Field(change.section('=', 0, 0).toLatin1().constData())) edit->clear();
    // The line edits are now empty, but a list keeps its choice: in the first row the Dec name is
    // still S. A name without figures must add no student line.
    QVERIFY(sight->Work());
    QVERIFY(!SheetText().contains("student "));
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(StudentFiguresTest)
#include "student_figures_test.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a navigator meets it: layout, start state, commands.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include "fonts.h"
#include "form8.h"
#include "open_window.h"
#include "recording_services.h"
#include "worksheet_view.h"

class Form8Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LoadTahoma(); }
    void init();
    void cleanup();

    void startState();
    void controlTable_data();
    void controlTable();
    void tabOrderFollowsTheTable();
    void windowIsFixedWithoutMaximise();
    void controlsUseTahomaWhereAnyIsInstalled();
    void clearCommands_data();
    void clearCommands();
    void accessKeyRunsTheCommandEnterAndEscDoNot_data();
    void accessKeyRunsTheCommandEnterAndEscDoNot();
    void printedTextSurvivesHideAndShow();
    void printedWorksheetSurvivesAnyResize();
    void wheelTurnsOnlyTheFocusedList_data();
    void wheelTurnsOnlyTheFocusedList();
    void controlsStandAboveTheLabels();
    void menuKeysOpenTheWorksheetMenu_data();
    void menuKeysOpenTheWorksheetMenu();
    void clearCommandsEraseThePaintedWorksheet_data();
    void clearCommandsEraseThePaintedWorksheet();
    void worksheetFollowsANewWindowColour();
    void pressPaintsOnlyTheWorksheet();
    void reduceCommand_data();
    void reduceCommand();
    void warningsFollowTheWorksheet_data();
    void warningsFollowTheWorksheet();
    void copyWorksheet();
    void accessibleNames_data();
    void accessibleNames();
    void helpAndQuitKeys();
    void keypadDecimalTypesThePoint_data();
    void keypadDecimalTypesThePoint();
    void keypadDecimalWithAGermanLayout();

private:
    QLineEdit* Field(const char* name) { return form->findChild<QLineEdit*>(name); }
    QComboBox* List(const char* name) { return form->findChild<QComboBox*>(name); }

    Form8* form = nullptr;
    RecordingServices services;
};

namespace {
const char* const kFields[] = {"txtGHADeg", "txtGHAMin", "txtDecDeg", "txtDecMin", "txtHoDeg",
                               "txtHoMin",  "txtLDeg",   "txtLMin",   "txtLoDeg",  "txtLoMin"};
}

void Form8Test::init()
{
    services = RecordingServices();
    QVERIFY(OpenWindow(form, services));
}

void Form8Test::cleanup()
{
    delete form;
    form = nullptr;
}

void Form8Test::startState()
{
    for (const char* name : kFields) {
        QVERIFY2(Field(name)->text().isEmpty(), name);
        QVERIFY2(Field(name)->isEnabled(), name);
    }
    QCOMPARE(List("cboDec")->currentText(), QStringLiteral("N "));
    QCOMPARE(List("cboL")->currentText(), QStringLiteral("N "));
    QCOMPARE(List("cboLo")->currentText(), QStringLiteral("W "));
    QCOMPARE(QApplication::focusWidget(), Field("txtGHADeg"));
    QVERIFY(form->Surface().Empty());
    QCOMPARE(form->windowTitle(), QStringLiteral("Tohlu Checker"));
    QCOMPARE(form->Record().Pi, 4 * std::atan(1.0));
    QCOMPARE(form->Record().Abort, int16_t(0));
}

void Form8Test::controlTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");  // left, top, width, height
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");  // tooltip of a field, caption otherwise
    const QString deg = QString(QChar(0xB0));
    const QString range59 = QStringLiteral("Range 0 to 59.9");
    auto row = [](const char* n, int l, int t, int w, int h, int max, const QString& text) {
        QTest::newRow(n) << QString::fromLatin1(n) << QRect(l, t, w, h) << max << text;
    };
    row("txtGHADeg", 600, 120, 495, 285, 3, "Range 0 to 719");
    row("txtGHAMin", 1200, 120, 495, 285, 4, range59);
    row("txtDecDeg", 720, 480, 375, 285, 2, "Range 0 to 90");
    row("txtDecMin", 1200, 480, 495, 285, 4, range59);
    row("cboDec", 1800, 480, 615, 315, 0, "N |S ");
    row("txtHoDeg", 720, 840, 375, 285, 2,
        "Range 0 to 88 for LoC, 0 to 75 for NASR, 0 to 85 for 229, 0 to 90 for others");
    row("txtHoMin", 1200, 840, 495, 285, 5, "Range -59.9 to 59.9");
    row("txtLDeg", 3960, 120, 375, 285, 2, "Range 0 to 90");
    row("txtLMin", 4440, 120, 495, 285, 4, range59);
    row("cboL", 5040, 120, 615, 315, 0, "N |S ");
    row("txtLoDeg", 3840, 480, 495, 285, 3, "Range 0 to 180");
    row("txtLoMin", 4440, 480, 495, 285, 4, range59);
    row("cboLo", 5040, 480, 615, 315, 0, "W |E ");
    row("lblLoMin", 4935, 480, 135, 255, 0, "'");
    row("lblLoDeg", 4335, 480, 135, 255, 0, deg);
    row("lblDRLo", 3240, 480, 495, 255, 0, "DR Lo");
    row("lblLMin", 4935, 120, 135, 255, 0, "'");
    row("lblLDeg", 4335, 120, 135, 255, 0, deg);
    row("lblDRL", 3240, 120, 375, 255, 0, "DR L");
    row("Label1", 100, 120, 495, 255, 0, "GHA");
    row("Label2", 100, 480, 495, 255, 0, "Dec");
    row("Label3", 100, 840, 375, 255, 0, "Ho");
    row("lblGHADeg", 1090, 120, 135, 255, 0, deg);
    row("lblDecDeg", 1090, 480, 135, 255, 0, deg);
    row("lblHoDeg", 1090, 840, 135, 255, 0, deg);
    row("lblGHAMin", 1690, 120, 135, 255, 0, "'");
    row("lblDecMin", 1690, 480, 135, 255, 0, "'");
    row("lblHoMin", 1690, 840, 135, 255, 0, "'");
    row("cmdClear", 2760, 1680, 1215, 375, 0, "Clear &All");
    row("Label5", 120, 1155, 2775, 615, 0,
        "To use LHA instead of GHA, enter LHA  in place of GHA and set DR Lo to zero or leave "
        "blank.");
    row("cmdClearSome", 1320, 1680, 1335, 375, 0, "&Clear except DR");
    row("cmd211", 6720, 840, 2295, 375, 0, "To&hlu");
}

void Form8Test::controlTable()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QWidget* w = form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QVERIFY(w->isVisible());
    QVERIFY(w->isEnabled());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QCOMPARE(edit->maxLength(), maxLength);
        QCOMPARE(edit->toolTip(), text);
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
        QCOMPARE(items.join(QLatin1Char('|')), text);
        QVERIFY(!list->isEditable());
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
        QFAIL("unexpected kind of control");
    }
    QCOMPARE(w->font().family(), WindowFont().family());
    QCOMPARE(w->font().pointSizeF(), 8.25);
}

void Form8Test::tabOrderFollowsTheTable()
{
    const char* const order[] = {"txtGHADeg", "txtGHAMin", "txtDecDeg", "txtDecMin", "cboDec",
                                 "txtHoDeg",  "txtHoMin",  "txtLDeg",   "txtLMin",   "cboL",
                                 "txtLoDeg",  "txtLoMin",  "cboLo",     "cmdClear",  "cmdClearSome",
                                 "cmd211",    "txtGHADeg"};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(order[i]));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtGHADeg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmd211"));
}

void Form8Test::windowIsFixedWithoutMaximise()
{
    QCOMPARE(form->size(), QSize(672, 363));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!form->windowIcon().isNull());
}

void Form8Test::controlsUseTahomaWhereAnyIsInstalled()
{
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")) &&
        !QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        QSKIP("no Tahoma on this system: the window falls back to sans-serif");
    QCOMPARE(QFontInfo(Field("txtGHADeg")->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(form->findChild<QLabel*>("Label5")->font()).family(),
             QStringLiteral("Tahoma"));
}

void Form8Test::clearCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("keepsDR");
    QTest::newRow("Clear All") << "cmdClear" << false;
    QTest::newRow("Clear except DR") << "cmdClearSome" << true;
}

void Form8Test::clearCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, keepsDR);
    SetFirstSight(*form);
    List("cboDec")->setCurrentIndex(1);
    List("cboL")->setCurrentIndex(1);
    List("cboLo")->setCurrentIndex(1);
    QTest::mouseClick(form->findChild<QPushButton*>("cmd211"), Qt::LeftButton);
    const double recordedGHA = form->Record().GHA;
    QVERIFY(recordedGHA != 0);
    Field("txtLMin")->setFocus();

    QTest::mouseClick(form->findChild<QPushButton*>(command), Qt::LeftButton);

    for (const char* name : kFields) {
        const bool dr = QByteArray(name).startsWith("txtL");
        QCOMPARE(Field(name)->text().isEmpty(), !(dr && keepsDR));
    }
    QCOMPARE(List("cboDec")->currentText(), QStringLiteral("S "));
    QCOMPARE(List("cboL")->currentText(), QStringLiteral("S "));
    QCOMPARE(List("cboLo")->currentText(), QStringLiteral("E "));
    QVERIFY(form->Surface().Empty());
    QCOMPARE(form->Record().GHA, recordedGHA);  // the record is left alone
    QCOMPARE(QApplication::focusWidget(), Field("txtGHADeg"));
}

void Form8Test::accessKeyRunsTheCommandEnterAndEscDoNot_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("runs");
    QTest::newRow("Alt+H") << int(Qt::Key_H) << int(Qt::AltModifier) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void Form8Test::accessKeyRunsTheCommandEnterAndEscDoNot()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, runs);
    Field("txtGHAMin")->setText(QStringLiteral("30"));
    Field("txtGHADeg")->setFocus();
    QTest::keyClick(Field("txtGHADeg"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The access key runs its command at once, as a click does: the reduce
    // command converts the entries, GHA 0 degrees 30 minutes.
    QCOMPARE(form->Record().GHA, runs ? 0.5 : 0.0);
    // Nothing comes later (Qt's own access keys click after an animation).
    QTest::qWait(200);
    QCOMPARE(form->Record().GHA, runs ? 0.5 : 0.0);
}

void Form8Test::printedTextSurvivesHideAndShow()
{
    auto& surface = const_cast<WindowSurface&>(form->Surface());
    surface.SetFontName("Courier New");
    surface.SetCurrentY(2260);
    surface.Print("INTERCEPT");
    surface.EndLine();
    const QRect area(0, 150, 200, 40);
    const QImage before = form->grab(area).toImage();
    form->hide();
    form->showMinimized();
    form->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->repaint();
    QCOMPARE(form->grab(area).toImage(), before);
    // Something was drawn there: the area is not one plain colour.
    bool varied = false;
    for (int y = 0; y < before.height() && !varied; ++y)
        for (int x = 0; x < before.width() && !varied; ++x)
            varied = before.pixel(x, y) != before.pixel(0, 0);
    QVERIFY(varied);
}

// A window manager that ignores the fixed size may shrink the window; what
// is printed comes back whole when it grows again.
void Form8Test::printedWorksheetSurvivesAnyResize()
{
    SetFirstSight(*form);
    form->findChild<QPushButton*>("cmd211")->click();
    const QRect sheet(0, 150, form->width(), form->height() - 150);
    const QImage before = form->grab(sheet).toImage();
    const QSize size = form->size();
    form->setFixedSize(20, 13);
    QCoreApplication::processEvents();
    form->setFixedSize(size);
    QCoreApplication::processEvents();
    QCOMPARE(form->grab(sheet).toImage(), before);
}

// A wheel turned over a list changes it only when the list has the focus;
// over a field it changes nothing.
void Form8Test::wheelTurnsOnlyTheFocusedList_data()
{
    QTest::addColumn<QString>("focus");  // the field to type into first, or the list
    QTest::addColumn<QString>("typed");  // what that field holds
    QTest::addColumn<QString>("under");  // the control under the wheel
    QTest::addColumn<QString>("list");   // the list to look at
    QTest::addColumn<QString>("item");   // its item afterwards
    QTest::newRow("focused list") << "cboDec"
                                  << ""
                                  << "cboDec"
                                  << "cboDec"
                                  << "S ";
    QTest::newRow("unfocused list") << "txtGHADeg"
                                    << "350"
                                    << "cboL"
                                    << "cboL"
                                    << "N ";
    QTest::newRow("while GHA 720 holds the focus") << "txtGHADeg"
                                                   << "720"
                                                   << "cboLo"
                                                   << "cboLo"
                                                   << "W ";
    QTest::newRow("over a field") << "txtDecDeg"
                                  << "3"
                                  << "txtDecDeg"
                                  << "cboDec"
                                  << "N ";
}

void Form8Test::wheelTurnsOnlyTheFocusedList()
{
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(QString, under);
    QFETCH(QString, list);
    QFETCH(QString, item);
    QWidget* target = form->findChild<QWidget*>(focus);
    target->setFocus();
    if (!typed.isEmpty()) QTest::keyClicks(target, typed);
    QWidget* w = form->findChild<QWidget*>(under);
    const QPointF local = QPointF(w->rect().center());
    // One notch down, as the X server delivers it to the control under the
    // pointer.
    QWheelEvent wheel(local, QPointF(w->mapToGlobal(local.toPoint())), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    QCOMPARE(List(qPrintable(list))->currentText(), item);
    QCOMPARE(QApplication::focusWidget(), target);
    if (auto* field = qobject_cast<QLineEdit*>(w)) QCOMPARE(field->text(), typed);
}

// The degree and minute signs and the hint overlap the fields and commands
// beside them: the controls are drawn whole, above them.
void Form8Test::controlsStandAboveTheLabels()
{
    const QList<QWidget*> children =
        form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* label : children) {
        if (!qobject_cast<QLabel*>(label)) continue;
        for (QWidget* control : children) {
            if (qobject_cast<QLabel*>(control) ||
                !control->geometry().intersects(label->geometry()))
                continue;
            const QPoint corner = control->geometry().intersected(label->geometry()).center();
            QCOMPARE(form->childAt(corner), control);
        }
    }
}

// The keys that open a menu where the mouse would, wherever the focus is:
// the worksheet's, below the edit commands in a field.
void Form8Test::menuKeysOpenTheWorksheetMenu_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("first");  // the menu's first command
    QTest::newRow("Menu in a field")
        << "txtGHADeg" << int(Qt::Key_Menu) << int(Qt::NoModifier) << "Cu&t";
    QTest::newRow("Shift+F10 in a field")
        << "txtHoMin" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "Cu&t";
    QTest::newRow("Menu on a list")
        << "cboL" << int(Qt::Key_Menu) << int(Qt::NoModifier) << "Copy worksheet";
    QTest::newRow("Shift+F10 on a command")
        << "cmd211" << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "Copy worksheet";
}

void Form8Test::menuKeysOpenTheWorksheetMenu()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, first);
    const QList<QAction*> sheet = form->findChild<WorksheetView*>()->Menu()->actions();
    QWidget* w = form->findChild<QWidget*>(focus);
    w->setFocus();
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.first()->text(), first);
    QVERIFY(actions.size() >= sheet.size());
    QCOMPARE(actions.mid(actions.size() - sheet.size()), sheet);
    menu->close();
    QCOMPARE(services.beeps, 0);
}

void Form8Test::clearCommandsEraseThePaintedWorksheet_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Clear All") << "cmdClear";
    QTest::newRow("Clear except DR") << "cmdClearSome";
}

void Form8Test::clearCommandsEraseThePaintedWorksheet()
{
    QFETCH(QString, command);
    const QRect sheet(0, 150, form->width(), form->height() - 150);
    const QImage empty = form->grab(sheet).toImage();
    form->findChild<QLineEdit*>(QStringLiteral("txtGHADeg"))->setText(QStringLiteral("350"));
    form->findChild<QLineEdit*>(QStringLiteral("txtDecDeg"))->setText(QStringLiteral("3"));
    form->findChild<QLineEdit*>(QStringLiteral("txtLDeg"))->setText(QStringLiteral("8"));
    form->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    QVERIFY(!form->Surface().Empty());
    QVERIFY(form->grab(sheet).toImage() != empty);  // painted
    form->findChild<QPushButton*>(command)->click();
    QCOMPARE(form->grab(sheet).toImage(), empty);
}

// The printed worksheet lies on the window's colour, whatever it becomes
// once printed: the desktop's colours may change under a running window.
void Form8Test::worksheetFollowsANewWindowColour()
{
    SetFirstSight(*form);
    form->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    QVERIFY(!form->Surface().Empty());
    const QColor light = form->palette().color(QPalette::Window);
    QCOMPARE(form->grab().toImage().pixelColor(5, form->height() - 5), light);  // drawn
    const QColor dark(40, 44, 52);
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, dark);
    form->setPalette(pal);
    const QImage shown = form->grab().toImage();
    // Below the last printed line, and between the lines' glyphs.
    QCOMPARE(shown.pixelColor(5, shown.height() - 5), dark);
    const QRectF cell = form->Surface().CellRect(0, 1);
    QCOMPARE(shown.pixelColor(QPoint(int(cell.left()) + 1, int(cell.center().y()))), dark);
}

namespace {
// The widgets painted, and what of the window, while it lives.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted << watched->objectName();
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                windowArea |= static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    QStringList painted;
    QRegion windowArea;
};
}  // namespace

// A press paints the worksheet's area again and nothing above Line2: the
// fields, lists, commands and labels did not change.
void Form8Test::pressPaintsOnlyTheWorksheet()
{
    Field("txtGHADeg")->setText(QStringLiteral("350"));
    Field("txtDecDeg")->setText(QStringLiteral("3"));
    Field("txtLDeg")->setText(QStringLiteral("8"));
    auto* tohlu = form->findChild<QPushButton*>(QStringLiteral("cmd211"));
    tohlu->click();  // the first sheet, then the same sight again over it
    QApplication::processEvents();
    const PaintLog log(form);
    tohlu->click();
    QApplication::processEvents();
    QVERIFY(!log.windowArea.isEmpty());
    QVERIFY2(
        log.windowArea.boundingRect().top() >= 2160 / kTwipsPerPixel,
        qPrintable(QStringLiteral("painted from y %1").arg(log.windowArea.boundingRect().top())));
    for (const QString& name : log.painted)
        QVERIFY2(name == QLatin1String("Form8") || name == QLatin1String("worksheetView"),
                 qPrintable(name));
}

void Form8Test::reduceCommand_data()
{
    QTest::addColumn<bool>("typeSight");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("message");
    QTest::newRow("worked sight") << true << 1 << QString();
    QTest::newRow("pressed twice, one worksheet") << true << 2 << QString();
    QTest::newRow("all fields empty") << false << 1 << "Meridian angle t must be at least 1'.";
}

void Form8Test::reduceCommand()
{
    QFETCH(bool, typeSight);
    QFETCH(int, presses);
    QFETCH(QString, message);
    if (typeSight) SetFirstSight(*form);
    auto* cmd211 = form->findChild<QPushButton*>("cmd211");
    for (int i = 0; i < presses; ++i) QTest::mouseClick(cmd211, Qt::LeftButton);

    if (message.isEmpty()) {
        QVERIFY(services.messages.isEmpty());
        QCOMPARE(form->Record().Abort, int16_t(0));
        const auto lines = form->Surface().Lines();
        QCOMPARE(lines.size(), std::size_t(15));
        QCOMPARE(QString::fromStdString(lines[0]).trimmed(),
                 QStringLiteral("INTERCEPT and AZIMUTH by TOHLU METHOD"));
        QCOMPARE(form->Surface().FontName(), std::string("Courier New"));
        QCOMPARE(form->Surface().CurrentY(), 2260);
    } else {
        QCOMPARE(services.messages, QStringList{message});
        QCOMPARE(form->Record().Abort, int16_t(-1));
        QVERIFY(form->Surface().Empty());
    }
}

void Form8Test::warningsFollowTheWorksheet_data()
{
    QTest::addColumn<QStringList>("texts");  // the ten fields, then the three lists
    QTest::addColumn<QString>("warning");
    const QString pole =
        "Latitude over 70\u00b0: so near the pole the method's Zn is less accurate (within "
        "21.3\u00b0 of direct computation in 99% of sights, against 0.3\u00b0 below 70\u00b0); "
        "check Zn by direct computation.";
    const QString zenith =
        "Hc over 85\u00b0: so near the zenith the method's Hc and Zn are less accurate (within "
        "5.5' and 24.7\u00b0 of direct computation in 99% of sights, against 1.1' and 0.3\u00b0 "
        "below 85\u00b0); check them by direct computation.";
    const QString far =
        "Intercept over 60 miles: usually a slip in the LHA, a name or Ho, not a line of "
        "position; check them.";
    QTest::newRow("near the pole") << QStringList{"247", "56.4", "5",  "29.8", "5",  "47.7", "89",
                                                  "59",  "52",   "39", "N ",   "N ", "E "}
                                   << pole;
    QTest::newRow("near the zenith, far off")
        << QStringList{"264", "9.0", "13", "55.4", "88", "0.0", "13",
                       "50",  "95",  "40", "N ",   "N ", "E "}
        << zenith + "\n\n" + far;
    QTest::newRow("below the horizon")
        << QStringList{"98", "46.0", "10", "0", "0", "12", "40", "0", "0", "0", "N ", "N ", "W "}
        << "Hc -0\u00b012' is below the horizon, where a body is rarely seen: check the LHA (GHA "
           "and DR Lo) and the names of Dec, L and Lo.";
    // Just inside every limit: L 70 degrees, Hc 84 degrees 59', an
    // intercept of 60 miles.
    QTest::newRow("inside the limits")
        << QStringList{"1", "0", "75", "0", "83", "59", "70", "0", "0", "0", "N ", "N ", "W "}
        << QString();
}

void Form8Test::warningsFollowTheWorksheet()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, warning);
    const char* fields[] = {"txtGHADeg", "txtGHAMin", "txtDecDeg", "txtDecMin", "txtHoDeg",
                            "txtHoMin",  "txtLDeg",   "txtLMin",   "txtLoDeg",  "txtLoMin"};
    for (int i = 0; i < 10; ++i) form->findChild<QLineEdit*>(fields[i])->setText(texts[i]);
    const char* lists[] = {"cboDec", "cboL", "cboLo"};
    for (int i = 0; i < 3; ++i) {
        auto* list = form->findChild<QComboBox*>(lists[i]);
        list->setCurrentIndex(list->findText(texts[10 + i]));
    }
    QTest::mouseClick(form->findChild<QPushButton*>("cmd211"), Qt::LeftButton);
    // The worksheet is printed, and stays, whatever the warning.
    QCOMPARE(form->Surface().Lines().size(), std::size_t(15));
    QCOMPARE(services.messages, warning.isEmpty() ? QStringList() : QStringList{warning});
}

void Form8Test::copyWorksheet()
{
    QAction* copy = form->findChild<QAction*>("actionCopyWorksheet");
    QVERIFY(copy);
    QVERIFY(!copy->isEnabled());  // nothing printed yet

    SetFirstSight(*form);
    QTest::mouseClick(form->findChild<QPushButton*>("cmd211"), Qt::LeftButton);
    QVERIFY(copy->isEnabled());
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromStdString(form->Surface().Text()));
    const QStringList lines = copied.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 16);  // fifteen lines, each ended
    for (const QString& line : lines) QVERIFY2(!line.endsWith(QLatin1Char(' ')), qPrintable(line));
    QVERIFY(lines[4].startsWith(QString::fromUtf8("t*    71\u00b048'E  A   46365")));

    // The entry fields still refuse Ctrl+C: their filters see code 3.
    Field("txtGHADeg")->setFocus();
    Field("txtGHADeg")->selectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(Field("txtGHADeg"), Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    QCOMPARE(services.beeps, 1);

    QTest::mouseClick(form->findChild<QPushButton*>("cmdClear"), Qt::LeftButton);
    QVERIFY(!copy->isEnabled());
}

void Form8Test::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("announced");
    const std::pair<const char*, const char*> rows[] = {
        {"txtGHADeg", "GHA degrees"},         {"txtGHAMin", "GHA minutes"},
        {"txtDecDeg", "Declination degrees"}, {"txtDecMin", "Declination minutes"},
        {"cboDec", "Declination name"},       {"txtHoDeg", "Ho degrees"},
        {"txtHoMin", "Ho minutes"},           {"txtLDeg", "DR latitude degrees"},
        {"txtLMin", "DR latitude minutes"},   {"cboL", "DR latitude name"},
        {"txtLoDeg", "DR longitude degrees"}, {"txtLoMin", "DR longitude minutes"},
        {"cboLo", "DR longitude name"},       {"cmd211", "Tohlu"},
        {"cmdClearSome", "Clear except DR"},  {"cmdClear", "Clear All"},
        {"worksheetView", "Worksheet"},
    };
    for (const auto& [name, announced] : rows)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(announced);
}

void Form8Test::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, announced);
    QWidget* w = form->findChild<QWidget*>(name);
    QVERIFY(w);
    // What the accessibility bridge hands a screen reader, not just the property.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    QVERIFY(a);
    // Qt names a list by its item and takes the list's name from its label.
    if (qobject_cast<QComboBox*>(w)) {
        const auto labels = a->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        a = labels.first().first;
    }
    QCOMPARE(a->text(QAccessible::Name), announced);
}

QTEST_MAIN(Form8Test)
#include "form8_test.moc"

void Form8Test::helpAndQuitKeys()
{
    // F1 from a field opens the guide, which holds every symbol of the
    // worksheet and every message.
    Field("txtGHAMin")->setFocus();
    QTest::keyClick(Field("txtGHAMin"), Qt::Key_F1);
    QDialog* guide = nullptr;
    QTRY_VERIFY((guide = form->findChild<QDialog*>(QStringLiteral("guide"))) && guide->isVisible());
    const QString text =
        guide->findChild<QTextBrowser*>(QStringLiteral("guideText"))->toPlainText();
    for (const char* symbol : {"t*",
                               "D*",
                               "L*",
                               "L~D",
                               "L~Hc",
                               "=A",
                               "=B",
                               "C+",
                               "B+",
                               "B-",
                               "S=",
                               "Zn",
                               "z",
                               "Hc",
                               "Ho",
                               "T (Ho greater)",
                               "A (Hc greater)",
                               "Out of Range",
                               "Meridian angle t must be at least 1'.",
                               "Dec must be at least 1'.",
                               "Latitude must be at least 1'.",
                               "is out of the range of the tables.",
                               "Cannot save",
                               "Alt+H",
                               "Alt+C",
                               "Alt+A",
                               "Shift+F10",
                               "Ctrl+Q",
                               "From the LHA"})
        QVERIFY2(text.contains(QString::fromUtf8(symbol)), symbol);
    // Asked again, it is the same guide.
    QTest::keyClick(form, Qt::Key_F1);
    QCOMPARE(form->findChildren<QDialog*>(QStringLiteral("guide")).size(), 1);

    // Ctrl+Q quits from the guide as from the window: the window closes,
    // and nothing is asked. (That the program then ends, the guide being
    // the window's, the identity check sees on the real program.)
    QTest::keyClick(guide->findChild<QTextBrowser*>(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form->isVisible());

    // And from a field, where other control keys only beep.
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    Field("txtLMin")->setFocus();
    QTest::keyClick(Field("txtLMin"), Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(services.beeps, 0);
    QVERIFY(services.messages.isEmpty());
}

void Form8Test::keypadDecimalTypesThePoint_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("typed");  // the key's text, as the layout gives it
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    // A German layout's keypad key types a comma, a US one a point.
    QTest::newRow("keypad comma, minutes") << "txtGHAMin"
                                           << "41" << int(Qt::Key_Comma) << true << ","
                                           << "41." << 0;
    QTest::newRow("keypad comma, Ho minutes") << "txtHoMin"
                                              << "-2" << int(Qt::Key_Comma) << true << ","
                                              << "-2." << 0;
    QTest::newRow("keypad point, minutes") << "txtDecMin"
                                           << "29" << int(Qt::Key_Period) << true << "."
                                           << "29." << 0;
    QTest::newRow("keypad comma, second point") << "txtLMin"
                                                << "1.5" << int(Qt::Key_Comma) << true << ","
                                                << "1.5" << 1;
    QTest::newRow("keypad comma, degrees") << "txtGHADeg"
                                           << "35" << int(Qt::Key_Comma) << true << ","
                                           << "35" << 1;
    QTest::newRow("comma key, minutes") << "txtGHAMin"
                                        << "41" << int(Qt::Key_Comma) << false << ","
                                        << "41" << 1;
}

void Form8Test::keypadDecimalTypesThePoint()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    QLineEdit* edit = Field(field.toLatin1().constData());
    edit->setText(before);
    edit->setFocus();
    edit->end(false);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(key), typed,
                        keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(edit->text(), after);
    QCOMPARE(services.beeps, beeps);
}

namespace {
// Runs a program to its end with the given standard input; true when it
// ended with status 0. Its standard output goes to *out when given.
bool RunProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
                const QByteArray& in = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) return false;
    p.write(in);
    p.closeWriteChannel();
    const bool ended = p.waitForFinished(10000);
    if (out) *out = p.readAllStandardOutput();
    return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Compiles the layout's keymap and loads it into the X server, as a desktop
// does when the user picks a layout (Xvfb itself compiles none).
bool LoadKeyboardLayout(const QString& layout)
{
    QByteArray keymap;
    return RunProgram(QStringLiteral("setxkbmap"),
                      {QStringLiteral("-layout"), layout, QStringLiteral("-print")}, &keymap) &&
           RunProgram(QStringLiteral("xkbcomp"),
                      {QStringLiteral("-w"), QStringLiteral("0"), QStringLiteral("-"),
                       qEnvironmentVariable("DISPLAY")},
                      nullptr, keymap);
}

// The keys the X server sends a widget, as their text and whether from the
// keypad: seen before any filter of the window's takes them.
class KeyLog : public QObject {
public:
    explicit KeyLog(QWidget* widget) : widget_(widget)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            keys << (key->modifiers() & Qt::KeypadModifier ? QStringLiteral("keypad ")
                                                           : QString()) +
                        key->text();
        }
        return false;
    }
    QStringList keys;

private:
    QWidget* widget_;
};
}  // namespace

// The keypad's decimal key pressed on the X server itself, by its key code
// with Num Lock on, as the hand presses it, under the German layout loaded
// into the server, which makes that key a comma (KP_Separator).
void Form8Test::keypadDecimalWithAGermanLayout()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server");
    const QString display = qEnvironmentVariable("DISPLAY");
    auto xdotool = [](const QStringList& keys) {
        return RunProgram(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    };
    QVERIFY(LoadKeyboardLayout(QStringLiteral("de")));
    bool numLock = false;
    struct Restore {
        bool& numLock;
        decltype(xdotool)& key;
        ~Restore()
        {
            if (numLock) key({QStringLiteral("Num_Lock")});
            LoadKeyboardLayout(QStringLiteral("us"));
        }
    } restore{numLock, xdotool};

    // The server's keymap now: the keypad's decimal key is the comma.
    QByteArray keymap;
    QVERIFY(RunProgram(QStringLiteral("xkbcomp"),
                       {QStringLiteral("-w"), QStringLiteral("0"), QStringLiteral("-xkb"), display,
                        QStringLiteral("-")},
                       &keymap));
    const auto code = QRegularExpression(QStringLiteral("<KPDL>\\s*=\\s*(\\d+)\\s*;"))
                          .match(QString::fromLatin1(keymap));
    QVERIFY2(code.hasMatch(), "the server's keymap has no keypad decimal key");
    const auto symbols =
        QRegularExpression(
            QStringLiteral("key <KPDL>\\s*\\{[^}]*\\[\\s*KP_Delete,\\s*KP_Separator\\s*\\]"))
            .match(QString::fromLatin1(keymap));
    QVERIFY2(symbols.hasMatch(), "the German layout did not reach the server's keymap");
    QVERIFY(xdotool({QStringLiteral("Num_Lock")}));
    numLock = true;

    QLineEdit* minutes = Field("txtGHAMin");
    minutes->setFocus();
    // Qt takes up the new keymap and Num Lock as their events reach it,
    // later on a busy machine: the key is pressed until it gives the comma.
    {
        KeyLog probe(minutes);
        const QString comma = QStringLiteral("keypad ,");
        for (int i = 0; i < 50 && !probe.keys.contains(comma); ++i) {
            QVERIFY(xdotool({code.captured(1)}));
            QTest::qWait(100);
        }
        QVERIFY2(probe.keys.contains(comma), "the keypad's decimal key never gave the comma");
        QTest::qWait(200);  // any press still on its way
    }
    minutes->clear();
    services.beeps = 0;
    KeyLog log(minutes);
    QVERIFY(
        xdotool({QStringLiteral("4"), QStringLiteral("1"), code.captured(1), QStringLiteral("7")}));
    QTRY_COMPARE(minutes->text(), QStringLiteral("41.7"));
    QCOMPARE(log.keys, (QStringList{QStringLiteral("4"), QStringLiteral("1"),
                                    QStringLiteral("keypad ,"), QStringLiteral("7")}));
    QCOMPARE(services.beeps, 0);
    // The comma of the main keys stays a comma, and is refused.
    minutes->setText(QStringLiteral("41"));
    QVERIFY(xdotool({QStringLiteral("comma")}));
    QTRY_COMPARE(services.beeps, 1);
    QCOMPARE(minutes->text(), QStringLiteral("41"));
}

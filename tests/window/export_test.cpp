// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet leaving the window: its menu, saving as PDF and text,
// printing, and the About box. PDFs are read back with poppler's tools, as
// a reader of the file would see them.
#include <sys/statvfs.h>
#include <unistd.h>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "application.h"
#include "form8.h"
#include "open_window.h"
#include "recording_services.h"
#include "worksheet_view.h"

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageGivesBackTheLines_data();
    void pageGivesBackTheLines();
    void textFileHoldsTheCopiedLines();
    void failedSaveTellsWhyAndLeavesNothing_data();
    void failedSaveTellsWhyAndLeavesNothing();
    void fullDiskKeepsTheOldFileOrMakesNone_data();
    void fullDiskKeepsTheOldFileOrMakesNone();
    void printDialogNamesAMissingFolder();
    void menuItemsFollowTheWorksheet();
    void menuWorksByKeyboard();
    void saveDialogProposesANameAndKeepsTheFolder();
    void printDialogPrintsToAFileWithoutAPrinter();
    void saveDialogSpeaksTheDesktopsLanguage();
    void saveDialogStartsAtHomeWithoutDocuments();

private:
    QLineEdit* Field(const char* name) { return form->findChild<QLineEdit*>(name); }
    WorksheetView* View()
    {
        return form->findChild<WorksheetView*>(QStringLiteral("worksheetView"));
    }
    void ReduceSight();
    QStringList FieldTexts();

    QTemporaryDir home;
    Form8* form = nullptr;
    RecordingServices services;
};

namespace {

// The worked sight of the README; the title names it as typed.
const char* const kSightTitle =
    "Sight GHA 350°41.7', Dec 3°29.8' N, Ho 18°25.3', DR 8°15' N 62°30' W";

// Runs one of poppler's tools; its standard output, or a failure.
QString Run(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        qWarning().noquote() << program << args << "failed:" << tool.readAllStandardError();
        return QStringLiteral("<failed>");
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The value of one "Key: value" line of pdfinfo's report.
QString Info(const QString& report, const QString& key)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(report).captured(1).trimmed();
}

// The character grid of a page as poppler reads its text: the left edge of
// the text and the width of one cell, in points.
struct Grid {
    double left = 0, pitch = 0;
};

Grid MeasureGrid(const QString& pdf)
{
    const QString words =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<&]+)</word>"));
    Grid grid{1e9, 0};
    qsizetype longest = 0;
    for (const QRegularExpressionMatch& m : word.globalMatch(words)) {
        const double xMin = m.captured(1).toDouble(), xMax = m.captured(2).toDouble();
        grid.left = std::min(grid.left, xMin);
        if (m.captured(3).size() > longest) {
            longest = m.captured(3).size();
            grid.pitch = (xMax - xMin) / longest;
        }
    }
    return grid;
}

// The words of each line, blanks between them not counted.
QStringList Words(QString text)
{
    text.remove(QLatin1Char('\f'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = line.simplified();
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Waits for a modal dialog of type T to open and hands it over.
template <typename T>
T* WaitForModal()
{
    T* dialog = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] { return (dialog = qobject_cast<T*>(QApplication::activeModalWidget())); }, 5000);
    return opened ? dialog : nullptr;
}

// Runs the current row of the current test again, in a process of its own
// as the unprivileged user nobody, on Qt's offscreen platform (nobody may
// not open root's X display). True when that row passed. Its temporary
// folders (its home among them) go into one of nobody's own in /tmp: root's
// TMPDIR may be closed to others.
bool RunRowAsNobody()
{
    QTemporaryDir own(QStringLiteral("/tmp/tohlu-nobody-XXXXXX"));
    if (!own.isValid() || chown(own.path().toLocal8Bit().constData(), 65534, 65534) != 0) {
        qWarning().noquote() << "as nobody: no folder of nobody's own in /tmp:" << own.errorString()
                             << strerror(errno);
        return false;
    }
    QProcess row;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), own.path());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));  // root's, closed to nobody
    row.setProcessEnvironment(env);
    row.setProcessChannelMode(QProcess::MergedChannels);
    const QString test = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':') +
                         QString::fromLatin1(QTest::currentDataTag());
    row.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
               QStringLiteral("--clear-groups"), QStringLiteral("--"),
               QCoreApplication::applicationFilePath(), test});
    const bool finished = row.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(row.readAll());
    // The row must have run, not been skipped.
    const bool passed = finished && row.exitStatus() == QProcess::NormalExit &&
                        row.exitCode() == 0 && output.contains(QLatin1String("PASS   : ")) &&
                        !output.contains(QLatin1String("SKIP   : "));
    if (!passed) qWarning().noquote() << "as nobody:" << output;
    return passed;
}

// A small file system of its own (a tmpfs, mounted for the test, which needs
// root), filled up to room bytes free.
class FullDisk {
public:
    ~FullDisk()
    {
        if (mounted_) QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    // Empty when it is mounted, else why not.
    QString Mount()
    {
        if (geteuid() != 0) return QStringLiteral("mounting a tmpfs needs root");
        if (!dir_.isValid()) return QStringLiteral("no temporary folder");
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=256k"), QStringLiteral("tmpfs"), dir_.path()});
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
            return QStringLiteral("cannot mount a tmpfs: ") +
                   QString::fromLocal8Bit(mount.readAll());
        mounted_ = true;
        return QString();
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Fills the disk with one file until room bytes are left (0: nothing).
    bool Fill(qint64 room)
    {
        struct statvfs fs {};
        if (statvfs(QFile::encodeName(dir_.path()).constData(), &fs) != 0) return false;
        const qint64 fill = qint64(fs.f_bavail) * qint64(fs.f_frsize) - room;
        QFile filler(Path(QStringLiteral("filler")));
        if (fill < 0 || !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
        const QByteArray block(4096, 'x');
        for (qint64 left = fill; left > 0; left -= block.size())
            if (filler.write(block.constData(), std::min<qint64>(left, block.size())) <= 0)
                return false;
        // Full means that not one more byte goes in.
        if (room == 0 && filler.write("x", 1) == 1) return false;
        return true;
    }
    bool Empty() { return QFile::remove(Path(QStringLiteral("filler"))); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

QByteArray Contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

void ExportTest::initTestCase()
{
    // Name, version and window font, as the program sets them.
    PrepareApplication();
    // A home of our own, for the documents folder the save dialog starts in.
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_DOCUMENTS_DIR");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
}

void ExportTest::init()
{
    services = RecordingServices();
    QVERIFY(OpenWindow(form, services));
}

void ExportTest::cleanup()
{
    delete form;
    form = nullptr;
    QLocale::setDefault(QLocale::c());
}

void ExportTest::ReduceSight()
{
    SetFirstSight(*form);
    form->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    QCOMPARE(form->Surface().Lines().size(), std::size_t(15));
}

QStringList ExportTest::FieldTexts()
{
    QStringList texts;
    for (const QLineEdit* field : form->findChildren<QLineEdit*>()) texts << field->text();
    return texts;
}

void ExportTest::pageGivesBackTheLines_data()
{
    QTest::addColumn<bool>("print");  // through the print path, else saved as PDF
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pageSize");  // as pdfinfo names it
    QTest::newRow("saved, metric locale") << false << "de_DE"
                                          << "(A4)";
    QTest::newRow("saved, US locale") << false << "en_US"
                                      << "(letter)";
    QTest::newRow("printed to PDF") << true << "en_GB"
                                    << "(A4)";
}

void ExportTest::pageGivesBackTheLines()
{
    QFETCH(bool, print);
    QFETCH(QString, locale);
    QFETCH(QString, pageSize);
    QLocale::setDefault(QLocale(locale));
    ReduceSight();
    // Typing the next sight does not rename the worksheet on show.
    Field("txtGHADeg")->setText(QStringLiteral("12"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    if (print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(WorksheetPageLayout());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(View()->PrintTo(printer));
    } else {
        QVERIFY(View()->SaveAs(pdf, SheetFormat::Pdf));
    }
    QVERIFY(services.messages.isEmpty());

    // Told the pitch of the page's character cells, layout mode gives back
    // every line, blank for blank, from the left edge of the text.
    const Grid grid = MeasureGrid(pdf);
    QVERIFY2(std::abs(grid.pitch - 0.6 * 8.25) < 0.05, qPrintable(QString::number(grid.pitch)));
    QString text = Run(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QStringLiteral("-fixed"), QString::number(grid.pitch, 'f', 5),
         QStringLiteral("-x"), QString::number(int(grid.left)), QStringLiteral("-y"),
         QStringLiteral("0"), QStringLiteral("-W"), QStringLiteral("2000"), QStringLiteral("-H"),
         QStringLiteral("2000"), pdf, QStringLiteral("-")});
    QVERIFY2(text.endsWith(QLatin1Char('\f')), qPrintable(text));  // one page, then the page break
    text.chop(1);
    QCOMPARE(text, View()->Text());
    // Left to guess the columns, it still gives every line's words in order.
    QCOMPARE(Words(Run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")})),
             Words(View()->Text()));

    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    QCOMPARE(Info(info, QStringLiteral("Title")), QString::fromUtf8(kSightTitle));
    QCOMPARE(Info(info, QStringLiteral("Creator")), QStringLiteral("Tohlu 1.00"));
    QCOMPARE(Info(info, QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY2(Info(info, QStringLiteral("Page size")).endsWith(pageSize), qPrintable(info));

    // Every font in the file is embedded; the worksheet's is a fixed-pitch one.
    const QStringList fonts =
        Run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY2(!fonts.isEmpty(), "no fonts");
    for (const QString& font : fonts) {
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name type [type] encoding emb sub uni object generation
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == QLatin1String("yes"),
                 qPrintable(font));
    }
    QVERIFY2(fonts.first().contains(QLatin1String("Mono")) ||
                 fonts.first().contains(QLatin1String("Courier")),
             qPrintable(fonts.first()));
}

void ExportTest::textFileHoldsTheCopiedLines()
{
    ReduceSight();
    QGuiApplication::clipboard()->clear();
    View()->CopyAction()->trigger();
    const QString copied = QGuiApplication::clipboard()->text();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.txt"));
    // Saved twice: the second save replaces the first.
    QVERIFY(View()->SaveAs(file, SheetFormat::Pdf));
    QVERIFY(View()->SaveAs(file, SheetFormat::Text));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes, copied.toUtf8());
    QCOMPARE(bytes.count('\n'), 15);
    QVERIFY(bytes.endsWith('\n'));
    QVERIFY(
        bytes.contains("71\xC2\xB0"
                       "48'E"));  // the degree sign in UTF-8
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sheet.txt"});
}

void ExportTest::failedSaveTellsWhyAndLeavesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder without write permission") << "read-only"
                                                     << "Permission denied";
    QTest::newRow("folder that is a file") << "file"
                                           << "Not a directory";
    QTest::newRow("folder that vanished") << "vanished"
                                          << "The folder \"%folder\" does not exist";
}

void ExportTest::failedSaveTellsWhyAndLeavesNothing()
{
    QFETCH(QString, way);
    QFETCH(QString, reason);
    // Root writes through the permission bits: as root this row runs again
    // in a test of its own as an unprivileged user.
    if (way == QLatin1String("read-only") && geteuid() == 0) {
        QVERIFY(RunRowAsNobody());
        return;
    }

    ReduceSight();
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("sights"));
    QVERIFY(QDir().mkdir(folder));
    if (way == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (way == QLatin1String("file")) {
        QFile plain(dir.filePath(QStringLiteral("log")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        folder = plain.fileName();
    } else {
        QVERIFY(QDir(folder).removeRecursively());
    }
    const QString sheet = View()->Text();
    const QStringList entries = FieldTexts();
    const QImage window = form->grab().toImage();

    for (const SheetFormat format : {SheetFormat::Pdf, SheetFormat::Text}) {
        services.messages.clear();
        const QString file =
            folder + QStringLiteral("/sheet.") + (format == SheetFormat::Pdf ? "pdf" : "txt");
        QVERIFY(!View()->SaveAs(file, format));
        QCOMPARE(services.messages,
                 QStringList{
                     QStringLiteral("Cannot save \"%1\": %2")
                         .arg(file, QString(reason).replace(QStringLiteral("%folder"), folder))});
        QVERIFY(!QFileInfo::exists(file));
    }
    // Nothing at all was left behind, not even a temporary file.
    if (QFileInfo(folder).isDir())
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    QCOMPARE(View()->Text(), sheet);
    QCOMPARE(FieldTexts(), entries);
    QCOMPARE(form->grab().toImage(), window);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void ExportTest::fullDiskKeepsTheOldFileOrMakesNone_data()
{
    QTest::addColumn<QString>("way");  // "pdf", "text" saved, or "print" to a PDF file
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<qint64>("room");  // bytes left on the disk
    for (const char* way : {"pdf", "text", "print"})
        for (const bool replacing : {false, true})
            QTest::addRow("%s, %s, disk full", way, replacing ? "over a file" : "new file")
                << QString::fromLatin1(way) << replacing << qint64(0);
    // Room for part of the page only: the first blocks are written and the
    // rest fails.
    QTest::newRow("pdf, over a file, 8 KiB left") << "pdf" << true << qint64(8192);
    QTest::newRow("print, new file, 8 KiB left") << "print" << false << qint64(8192);
}

void ExportTest::fullDiskKeepsTheOldFileOrMakesNone()
{
    QFETCH(QString, way);
    QFETCH(bool, replacing);
    QFETCH(qint64, room);
    FullDisk disk;
    if (const QString why = disk.Mount(); !why.isEmpty()) QSKIP(qPrintable(why));

    ReduceSight();
    const QString file = disk.Path(way == QLatin1String("text") ? QStringLiteral("sheet.txt")
                                                                : QStringLiteral("sheet.pdf"));
    const QByteArray old = "the worksheet of yesterday's sight\n";
    if (replacing) {
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        QCOMPARE(earlier.write(old), old.size());
    }
    QVERIFY(disk.Fill(room));

    auto write = [&] {
        if (way != QLatin1String("print"))
            return View()->SaveAs(
                file, way == QLatin1String("pdf") ? SheetFormat::Pdf : SheetFormat::Text);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(WorksheetPageLayout());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return View()->PrintTo(printer);
    };
    QVERIFY(!write());
    const QString said = way == QLatin1String("print")
                             ? QStringLiteral("Cannot print the worksheet to \"%1\": %2")
                             : QStringLiteral("Cannot save \"%1\": %2");
    QCOMPARE(services.messages,
             QStringList{said.arg(file, QStringLiteral("No space left on device"))});
    // The old file as it was, or none; and no temporary file left behind.
    const QStringList left = QDir(disk.Path(QString())).entryList(QDir::Files | QDir::Hidden);
    if (replacing) {
        QCOMPARE(Contents(file), old);
        QCOMPARE(left, (QStringList{"filler", QFileInfo(file).fileName()}));
    } else {
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(left, QStringList{"filler"});
    }

    // With room again the same save gives the whole new file.
    QVERIFY(disk.Empty());
    services.messages.clear();
    QVERIFY(write());
    QVERIFY(services.messages.isEmpty());
    if (way == QLatin1String("text")) {
        QCOMPARE(Contents(file), View()->Text().toUtf8());
    } else {
        QCOMPARE(Words(Run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-layout"), file, QStringLiteral("-")})),
                 Words(View()->Text()));
    }
    QCOMPARE(QDir(disk.Path(QString())).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(file).fileName()});
}

void ExportTest::printDialogNamesAMissingFolder()
{
    ReduceSight();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gone/sheet.pdf"));
    bool stayedOpen = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = WaitForModal<QPrintDialog>();
        if (!dialog) return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!name || !name->isEnabled()) return;
        name->setText(file);
        dialog->accept();
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    View()->Menu()->actions().at(2)->trigger();
    QVERIFY(stayedOpen);
    QCOMPARE(services.messages,
             QStringList{QStringLiteral("Cannot print the worksheet to \"%1\": The folder \"%2\" "
                                        "does not exist")
                             .arg(file, dir.filePath(QStringLiteral("gone")))});
    QVERIFY(!QFileInfo::exists(QFileInfo(file).absolutePath()));
}

void ExportTest::menuItemsFollowTheWorksheet()
{
    const QList<QAction*> items = View()->Menu()->actions();
    QStringList texts;
    for (const QAction* item : items)
        texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(texts,
             (QStringList{"Copy worksheet", "Save worksheet...", "Print worksheet...",
                          "Plot sight...", "-", "Sight from the almanac...", "About Tohlu"}));

    auto enabled = [&] {
        QList<bool> states;
        for (const QAction* item : items)
            if (!item->isSeparator()) states << item->isEnabled();
        return states;
    };
    const QList<bool> blank{false, false, false, false, true, true};
    const QList<bool> printed{true, true, true, true, true, true};
    QCOMPARE(enabled(), blank);
    ReduceSight();
    QCOMPARE(enabled(), printed);
    // A sight the method cannot reduce leaves no worksheet.
    Field("txtDecDeg")->setText(QString());
    Field("txtDecMin")->setText(QString());
    form->findChild<QPushButton*>(QStringLiteral("cmd211"))->click();
    QCOMPARE(services.messages.size(), 1);
    QCOMPARE(enabled(), blank);
    ReduceSight();
    form->findChild<QPushButton*>(QStringLiteral("cmdClearSome"))->click();
    QCOMPARE(enabled(), blank);
}

void ExportTest::menuWorksByKeyboard()
{
    // With nothing printed the arrow passes the disabled items to the
    // sight window's item, then About.
    View()->PopupMenu(form->mapToGlobal(QPoint(100, 300)));
    QMenu* menu = View()->Menu();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCOMPARE(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Sight from the almanac..."));
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("About Tohlu"));
    QTest::keyClick(menu, Qt::Key_Return);
    auto* about = WaitForModal<QMessageBox>();
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("About Tohlu"));
    const QString text = about->text();
    for (const QString& fact : {QStringLiteral("Tohlu 1.00"), QStringLiteral("GPL-3.0-or-later"),
                                QStringLiteral("Tohlu method"),
                                QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()))})
        QVERIFY2(text.contains(fact), qPrintable(fact));
    QTest::keyClick(about, Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // With a worksheet the first item is Copy.
    ReduceSight();
    QGuiApplication::clipboard()->clear();
    View()->PopupMenu(form->mapToGlobal(QPoint(100, 300)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Copy worksheet"));
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(QGuiApplication::clipboard()->text(), View()->Text());
    QVERIFY(services.messages.isEmpty());
}

void ExportTest::saveDialogProposesANameAndKeepsTheFolder()
{
    ReduceSight();
    QAction* save = View()->Menu()->actions().at(1);
    QTemporaryDir dir;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(documents, home.filePath(QStringLiteral("Documents")));

    QString proposed, startFolder, afterSwitch;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = WaitForModal<QFileDialog>();
        if (!dialog) return;
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        startFolder = dialog->directory().absolutePath();
        dialog->selectNameFilter(QStringLiteral("Plain text (*.txt)"));
        afterSwitch = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->selectFile(dir.filePath(afterSwitch));
        static_cast<QDialog*>(dialog)->accept();  // what the Save button does
    });
    save->trigger();
    QVERIFY2(QRegularExpression(QStringLiteral("^tohlu-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.pdf$"))
                 .match(proposed)
                 .hasMatch(),
             qPrintable(proposed));
    // The time the worksheet was printed, to the minute.
    const QDateTime named =
        QDateTime::fromString(proposed.mid(6, 15), QStringLiteral("yyyy-MM-dd-HHmm"));
    QVERIFY(std::abs(named.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(startFolder, documents);
    QCOMPARE(afterSwitch, proposed.chopped(3) + QStringLiteral("txt"));
    QFile saved(dir.filePath(afterSwitch));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), View()->Text().toUtf8());

    // The next save starts in the folder last used.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = WaitForModal<QFileDialog>();
        if (!dialog) return;
        startFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    save->trigger();
    QCOMPARE(startFolder, QDir(dir.path()).absolutePath());
    QVERIFY(services.messages.isEmpty());
}

void ExportTest::printDialogPrintsToAFileWithoutAPrinter()
{
    ReduceSight();
    bool offersFile = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = WaitForModal<QPrintDialog>();
        if (!dialog) return;
        for (const QComboBox* list : dialog->findChildren<QComboBox*>())
            offersFile = offersFile || list->findText(QStringLiteral("Print to File (PDF)")) >= 0;
        dialog->accept();
    });
    View()->Menu()->actions().at(2)->trigger();
    QVERIFY(offersFile);
    // Without a printer the page goes to a PDF named as a saved one would be.
    const QStringList printed =
        QDir(home.path()).entryList({QStringLiteral("tohlu-*.pdf")}, QDir::Files);
    QCOMPARE(printed.size(), 1);
    const QString pdf = home.filePath(printed.first());
    QCOMPARE(Info(Run(QStringLiteral("pdfinfo"), {pdf}), QStringLiteral("Title")),
             QString::fromUtf8(kSightTitle));
    QCOMPARE(Words(Run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")})),
             Words(View()->Text()));
    QVERIFY(QFile::remove(pdf));
    QVERIFY(services.messages.isEmpty());
}

// Qt's dialogs follow the desktop's language, the window's own words stay.
// The language is read at start, so the check runs in a process of its own
// started with LANGUAGE=de.
void ExportTest::saveDialogSpeaksTheDesktopsLanguage()
{
    if (qgetenv("LANGUAGE") != "de") {
        QProcess german;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de"));
        german.setProcessEnvironment(env);
        german.setProcessChannelMode(QProcess::MergedChannels);
        german.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(QTest::currentTestFunction())});
        QVERIFY(german.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(german.readAll());
        QVERIFY2(german.exitCode() == 0 && output.contains(QLatin1String("PASS   : ExportTest::"
                                                                         "saveDialogSpeaks")),
                 qPrintable(output));
        return;
    }
    ReduceSight();
    QStringList buttons;
    QString title;
    QStringList filters;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = WaitForModal<QFileDialog>();
        if (!dialog) return;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        for (const QAbstractButton* button :
             dialog->findChild<QDialogButtonBox*>()->findChildren<QAbstractButton*>())
            buttons << button->text().remove(QLatin1Char('&'));
        dialog->reject();
    });
    View()->Menu()->actions().at(1)->trigger();
    QVERIFY2(buttons.contains(QStringLiteral("Speichern")), qPrintable(buttons.join(u',')));
    QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(u',')));
    QCOMPARE(title, QStringLiteral("Save worksheet"));
    QCOMPARE(filters, (QStringList{"PDF (*.pdf)", "Plain text (*.txt)"}));
    QCOMPARE(View()->Menu()->actions().at(1)->text(), QStringLiteral("Save worksheet..."));
}

void ExportTest::saveDialogStartsAtHomeWithoutDocuments()
{
    QDir documents(home.filePath(QStringLiteral("Documents")));
    QVERIFY(documents.removeRecursively());
    ReduceSight();
    QString startFolder;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = WaitForModal<QFileDialog>();
        if (!dialog) return;
        startFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    View()->Menu()->actions().at(1)->trigger();
    QVERIFY(QDir().mkpath(documents.path()));
    QCOMPARE(startFolder, QDir(home.path()).absolutePath());
}

QTEST_MAIN(ExportTest)
#include "export_test.moc"

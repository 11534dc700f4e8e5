// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QRawFont>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cell_glyphs.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#endif

namespace {

// QPdfWriter's own resolution, in dots per inch.
constexpr int kPdfResolution = 1200;

// The program that made the document, e.g. "Tohlu 1.00".
QString Creator()
{
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion();
}

QStringList SheetLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // after the last "\n"
    return lines;
}

// Draws the lines from the top-left corner of the painter's page area, in
// the worksheet's font at its size on the window, made smaller only if the
// longest line would not fit the width.
void PaintPage(QPainter& painter, const WorksheetDocument& sheet)
{
    QPaintDevice* device = painter.device();
    const QStringList lines = SheetLines(sheet.text);
    qsizetype columns = 1;
    for (const QString& line : lines) columns = std::max(columns, line.size());

    QFont font(sheet.font, device);
    qreal cell = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('0'));
    if (columns * cell > device->width()) {
        font.setPointSizeF(font.pointSizeF() * device->width() / (columns * cell));
        cell = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('0'));
    }
    const QFontMetricsF metrics(font, device);
    const QRawFont raw = QRawFont::fromFont(font);

    painter.setFont(font);
    painter.setPen(Qt::black);
    qreal top = 0;
    for (const QString& line : lines) {
        // Blanks included, so that text taken from the page keeps its columns.
        DrawInCells(painter, font, raw, cell, QPointF(0, top + metrics.ascent()), line,
                    Blanks::Placed);
        top += metrics.height();
    }
}

// The page as a PDF in memory, laid out and resolved as given.
QByteArray PdfBytes(const WorksheetDocument& sheet, const QPageLayout& layout, int resolution)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(layout);
    writer.setResolution(resolution);
    writer.setTitle(sheet.title);
    writer.setCreator(Creator());
    QPainter painter(&writer);
    PaintPage(painter, sheet);
    painter.end();
    return buffer.data();
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file cannot be made in folder when the system says error: a folder
// that is not there is named, rather than left to "No such file or
// directory".
QString ReasonInFolder(const QString& folder, int error)
{
    if (error == ENOENT && !QFileInfo(folder).exists())
        return QCoreApplication::translate("WorksheetExport", "The folder \"%1\" does not exist")
            .arg(QDir::toNativeSeparators(folder));
    return SystemReason(error);
}

// The file a save replaces: a link is followed, so that the file it points
// at is replaced.
QFileInfo SaveTarget(const QString& fileName)
{
    const QFileInfo named(fileName);
    return QFileInfo(named.isSymLink() ? named.symLinkTarget() : fileName);
}

// What the names of a save's temporary files beside the target begin with:
// hidden where a leading dot hides it, then the machine that writes them.
QString TemporaryPrefix(const QFileInfo& target)
{
    QString host = QSysInfo::machineHostName();
    host.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral(".") + target.fileName() + QLatin1Char('.') + host + QLatin1Char('.');
}

// A new name beside the target for the file being written, naming the
// machine and the process that writes it, so that a later save can tell a
// file left by a save that was killed: ".sheet.pdf.HOST.PID.RANDOM.part".
QString TemporaryName(const QFileInfo& target)
{
    return target.absolutePath() + QLatin1Char('/') + TemporaryPrefix(target) +
           QString::number(QCoreApplication::applicationPid()) + QLatin1Char('.') +
           QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
}

#ifndef Q_OS_WIN

// Removes the temporary files that saves of this target left beside it when
// they were killed: of its name's pattern, written on this machine by a
// process that has ended, and this user's own. A running save's file, and
// every other file, stay.
void RemoveStaleTemporaries(const QFileInfo& target)
{
    const QString prefix = TemporaryPrefix(target);
    const QString suffix = QStringLiteral(".part");
    const QDir folder(target.absolutePath());
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!name.startsWith(prefix) || !name.endsWith(suffix)) continue;
        const QStringList parts =
            name.mid(prefix.size(), name.size() - prefix.size() - suffix.size())
                .split(QLatin1Char('.'));
        bool numeric = false;
        const qint64 pid = parts.value(0).toLongLong(&numeric);
        if (parts.size() != 2 || !numeric || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        // EPERM: a process of another user's that runs.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlink(path.constData());
    }
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// A file in folder that has no name until it is linked in, and is gone with
// its descriptor otherwise (a kill while it is written leaves nothing); -1
// with errno where the system or the folder's file system has none.
int OpenUnnamed(const QByteArray& folder)
{
#ifdef O_TMPFILE
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// The errors of a file system, or a kernel, that makes no unnamed files: a
// kernel that does not know O_TMPFILE reads it as O_DIRECTORY.
bool NoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Gives the unnamed file open as fd the name path, which must be free; false
// with errno (EEXIST when the name is taken).
bool LinkUnnamed(int fd, const QByteArray& path)
{
    // Through the descriptor's entry in /proc, which any user may link;
    // linking the descriptor itself needs a privilege.
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    const int error = errno;
#ifdef AT_EMPTY_PATH
    if (error != EEXIST && ::linkat(fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0)
        return true;
#endif
    errno = error;
    return false;
}

// Writes bytes as fileName so that the name only ever holds a whole file:
// they go to a new file in its folder, which is written and synced, every
// step checked, and only then put in place. Where the file system allows, the
// new file has no name while it is written; a new file is then linked in as
// the name itself, and a replacement is linked beside the name and renamed
// over it at once. Elsewhere the file is written under a name beside the
// target and renamed. On any failure the new file is gone and the old file
// (if any) is untouched. Returns the reason on failure, empty on success.
QString WriteWhole(const QString& fileName, const QByteArray& bytes)
{
    const QFileInfo target = SaveTarget(fileName);
    const QString folder = target.absolutePath();
    if (target.isDir()) return SystemReason(EISDIR);

    struct stat old {};
    const QByteArray finalPath = QFile::encodeName(target.absoluteFilePath());
    const bool replacing = ::stat(finalPath.constData(), &old) == 0;
    RemoveStaleTemporaries(target);

    QByteArray tempPath;  // the new file's name beside the target, once it has one
    int fd = OpenUnnamed(QFile::encodeName(folder));
    const bool unnamed = fd >= 0;
    if (!unnamed && !NoUnnamedFiles(errno)) return ReasonInFolder(folder, errno);
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tempPath = QFile::encodeName(TemporaryName(target));
        fd = ::open(tempPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return ReasonInFolder(folder, errno);
    }
    if (fd < 0) return SystemReason(EEXIST);

    auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        if (!tempPath.isEmpty()) ::unlink(tempPath.constData());
        return SystemReason(error);
    };
    // A replaced file keeps its permissions.
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
    if (!WriteAll(fd, bytes)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    bool placed = false;
    if (unnamed) {
        // A new file takes the name at once; a file that has come there
        // meanwhile is replaced as any other.
        placed = !replacing && LinkUnnamed(fd, finalPath);
        if (!placed && !replacing && errno != EEXIST) return fail(errno);
        for (int attempt = 0; !placed && tempPath.isEmpty() && attempt < 100; ++attempt) {
            const QByteArray name = QFile::encodeName(TemporaryName(target));
            if (LinkUnnamed(fd, name))
                tempPath = name;
            else if (errno != EEXIST)
                return fail(errno);
        }
        if (!placed && tempPath.isEmpty()) return fail(EEXIST);
    }
    // Closed only once it is linked: an unnamed file would go with it. A file
    // system may report a failed write only here.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        // A new file linked in as the name is this save's own, to take back.
        if (placed) tempPath = finalPath;
        return fail(errno);
    }
    if (!placed && ::rename(tempPath.constData(), finalPath.constData()) != 0) return fail(errno);
    // The new name itself is made lasting with its folder.
    const int dir =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return QString();
}

#else

// Windows: the same steps through its own calls. A replaced file keeps its
// attributes and security (ReplaceFile); the rename is written through to
// the disk before it returns.
QString WriteWhole(const QString& fileName, const QByteArray& bytes)
{
    const QFileInfo target = SaveTarget(fileName);
    const QString folder = target.absolutePath();
    if (target.isDir()) return SystemReason(EISDIR);
    if (!QFileInfo(folder).isDir()) return ReasonInFolder(folder, ENOENT);
    const std::wstring finalPath =
        QDir::toNativeSeparators(target.absoluteFilePath()).toStdWString();
    const bool replacing = target.exists();

    std::wstring tempPath;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        tempPath = QDir::toNativeSeparators(TemporaryName(target)).toStdWString();
        file = CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return qt_error_string(int(GetLastError()));
    }
    if (file == INVALID_HANDLE_VALUE) return SystemReason(EEXIST);

    auto fail = [&](DWORD error) {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        DeleteFileW(tempPath.c_str());
        return qt_error_string(int(error));
    };
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, at, chunk, &written, nullptr)) return fail(GetLastError());
        if (written == 0) return fail(ERROR_WRITE_FAULT);
        at += written;
        left -= written;
    }
    if (!FlushFileBuffers(file)) return fail(GetLastError());
    const BOOL closed = CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!closed) return fail(GetLastError());
    const BOOL moved =
        replacing ? ReplaceFileW(finalPath.c_str(), tempPath.c_str(), nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                  : MoveFileExW(tempPath.c_str(), finalPath.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!moved) return fail(GetLastError());
    return QString();
}

#endif

}  // namespace

QString SightTitle(const tohlu::Entries& e)
{
    // An empty field reads as zero.
    auto angle = [](const std::string& deg, const std::string& min) {
        const QString d = deg.empty() ? QStringLiteral("0") : QString::fromStdString(deg);
        const QString m = min.empty() ? QStringLiteral("0") : QString::fromStdString(min);
        return d + QChar(0xB0) + m + QLatin1Char('\'');
    };
    auto name = [](const std::string& item) { return QString::fromStdString(item).trimmed(); };
    return QStringLiteral("Sight GHA %1, Dec %2 %3, Ho %4, DR %5 %6 %7 %8")
        .arg(angle(e.txtGHADeg, e.txtGHAMin), angle(e.txtDecDeg, e.txtDecMin), name(e.cboDec),
             angle(e.txtHoDeg, e.txtHoMin), angle(e.txtLDeg, e.txtLMin), name(e.cboL),
             angle(e.txtLoDeg, e.txtLoMin), name(e.cboLo));
}

QString ProposedFileName(const QDateTime& printedAt, SheetFormat format)
{
    const QString suffix =
        format == SheetFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt");
    return QStringLiteral("tohlu-") + printedAt.toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
           suffix;
}

QString FirstSaveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

namespace {

constexpr const char* kSaveFolder = "tohluSaveFolder";

// The main window: the one every other window of the program stands on.
const QWidget* MainWindowOf(const QWidget* window)
{
    while (window && window->parentWidget()) window = window->parentWidget();
    return window;
}

}  // namespace

QString SaveFolder(const QWidget* window)
{
    const QWidget* main = MainWindowOf(window);
    const QString last = main ? main->property(kSaveFolder).toString() : QString();
    return last.isEmpty() ? FirstSaveFolder() : last;
}

void RememberSaveFolder(QWidget* window, const QString& savedFile)
{
    if (auto* main = const_cast<QWidget*>(MainWindowOf(window)))
        main->setProperty(kSaveFolder, QFileInfo(savedFile).absolutePath());
}

QPageLayout WorksheetPageLayout()
{
    const bool us = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(us ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
}

QString SaveWorksheet(const WorksheetDocument& sheet, const QString& fileName, SheetFormat format)
{
    const QByteArray bytes = format == SheetFormat::Pdf
                                 ? PdfBytes(sheet, WorksheetPageLayout(), kPdfResolution)
                                 : sheet.text.toUtf8();
    return WriteWhole(fileName, bytes);
}

QString WriteFileWhole(const QString& fileName, const QByteArray& bytes)
{
    return WriteWhole(fileName, bytes);
}

QString PrintWorksheet(const WorksheetDocument& sheet, QPrinter& printer)
{
    printer.setDocName(sheet.title);
    printer.setCreator(Creator());
    // A page printed to a file is a saved PDF: made whole in memory, then
    // written as a save is, so a full disk cannot leave half of it.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return WriteWhole(printer.outputFileName(),
                          PdfBytes(sheet, printer.pageLayout(), printer.resolution()));
    QPainter painter;
    if (!painter.begin(&printer) || (PaintPage(painter, sheet), !painter.end()))
        return QCoreApplication::translate("WorksheetExport", "the printer did not start");
    return QString();
}

QString MissingFolderOf(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (fileName.isEmpty() || QFileInfo(folder).exists()) return QString();
    return ReasonInFolder(folder, ENOENT);
}

WorksheetPrintDialog::WorksheetPrintDialog(
    QPrinter* printer, QWidget* parent, std::function<void(const QString&, const QString&)> refuse)
    : QPrintDialog(printer, parent), refuse_(std::move(refuse))
{
}

void WorksheetPrintDialog::accept()
{
    // The dialog's own check calls a file in a missing folder "not
    // writable"; the folder is named instead, and the dialog stays open.
    const auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
    if (file && file->isEnabled()) {
        const QString reason = MissingFolderOf(file->text());
        if (!reason.isEmpty()) {
            refuse_(file->text(), reason);
            return;
        }
    }
    QPrintDialog::accept();
}

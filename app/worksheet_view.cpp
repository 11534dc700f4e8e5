// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet_view.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "about_box.h"
#include "accessibility.h"
#include "window_surface.h"

namespace {

const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
const QString kTextFilter = QStringLiteral("Plain text (*.txt)");

SheetFormat FormatOfFilter(const QString& filter)
{
    return filter == kTextFilter ? SheetFormat::Text : SheetFormat::Pdf;
}

QString Suffix(SheetFormat format)
{
    return format == SheetFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("txt");
}

}  // namespace

WorksheetView::WorksheetView(const WindowSurface& surface, QWidget& window, WorksheetHost host)
    : QWidget(&window),
      surface_(surface),
      window_(&window),
      host_(std::move(host)),
      copy_(new QAction(tr("Copy worksheet"), this)),
      save_(new QAction(tr("Save worksheet..."), this)),
      print_(new QAction(tr("Print worksheet..."), this)),
      about_(new QAction(tr("About Tohlu"), this)),
      read_(new QAction(tr("Read worksheet"), this)),
      menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("worksheetView"));
    setAccessibleName(tr("Worksheet"));
    setFocusPolicy(Qt::NoFocus);
    copy_->setObjectName(QStringLiteral("actionCopyWorksheet"));
    save_->setObjectName(QStringLiteral("actionSaveWorksheet"));
    print_->setObjectName(QStringLiteral("actionPrintWorksheet"));
    about_->setObjectName(QStringLiteral("actionAboutTohlu"));
    for (QAction* action : {copy_, save_, print_}) action->setEnabled(false);
    connect(copy_, &QAction::triggered, this, &WorksheetView::CopyWorksheet);
    connect(save_, &QAction::triggered, this, &WorksheetView::ChooseFileAndSave);
    connect(print_, &QAction::triggered, this, &WorksheetView::ChoosePrinterAndPrint);
    connect(about_, &QAction::triggered, this, [this] { ShowAbout(window_); });
    read_->setObjectName(QStringLiteral("actionReadWorksheet"));
    read_->setShortcut(Qt::Key_F6);
    read_->setShortcutContext(Qt::WindowShortcut);
    read_->setEnabled(false);
    connect(read_, &QAction::triggered, this, &WorksheetView::ToggleReading);
    window.addAction(read_);

    menu_->setObjectName(QStringLiteral("worksheetMenu"));
    menu_->addAction(copy_);
    menu_->addAction(save_);
    menu_->addAction(print_);
    menu_->addSeparator();
    menu_->addAction(about_);
}

QString WorksheetView::Text() const
{
    return QString::fromStdString(surface_.Text());
}

void WorksheetView::SurfaceChanged()
{
    const bool printed = !surface_.Empty();
    // A worksheet's sight is what the fields held when it was printed: the
    // navigator may go on typing the next sight before saving this one.
    if (printed && !sightTaken_) {
        sightTitle_ = SightTitle(host_.entries());
        printedAt_ = QDateTime::currentDateTime();
    }
    sightTaken_ = printed;
    for (QAction* action : {copy_, save_, print_}) action->setEnabled(printed);
    // F6 reads a printed worksheet; a focus left in an erased one goes back.
    read_->setEnabled(printed || hasFocus());
    if (!printed && hasFocus()) GiveFocusBack();
    SetCaret(caret_);
    AnnounceWorksheet(this);
}

void WorksheetView::ToggleReading()
{
    if (hasFocus()) {
        GiveFocusBack();
        return;
    }
    // A field whose leave rule keeps the focus keeps it from the worksheet.
    if (surface_.Empty() || !host_.focusMayLeave()) return;
    cameFrom_ = window_->focusWidget();
    caret_ = 0;
    setFocus(Qt::OtherFocusReason);
}

void WorksheetView::GiveFocusBack()
{
    QWidget* back = cameFrom_;
    if (!back || !back->isEnabled() || !back->isVisible()) back = host_.home;
    if (back) back->setFocus(Qt::OtherFocusReason);
}

QRect WorksheetView::CharacterRect(int offset) const
{
    const QString text = Text();
    if (offset < 0 || offset >= text.size()) return {};
    const QString before = text.left(offset);
    const int line = int(before.count(QLatin1Char('\n')));
    const int column = offset - int(before.lastIndexOf(QLatin1Char('\n'))) - 1;  // from 0
    const QRect cell = surface_.CellRect(line, column + 1).toAlignedRect();
    if (cell.isEmpty()) return {};
    return QRect(window_->mapToGlobal(cell.topLeft()), cell.size());
}

int WorksheetView::OffsetAt(const QPoint& globalPos) const
{
    const QPoint at = window_->mapFromGlobal(globalPos);
    const QStringList lines = Text().split(QLatin1Char('\n'));
    int lineStart = 0;
    for (int line = 0; line < lines.size(); ++line) {
        const QRectF first = surface_.CellRect(line, 1);
        if (!first.isEmpty() && at.y() >= first.top() && at.y() < first.bottom()) {
            const int column = int((at.x() - first.left()) / first.width());
            return column >= 0 && column < lines[line].size() ? lineStart + column : -1;
        }
        lineStart += int(lines[line].size()) + 1;
    }
    return -1;
}

void WorksheetView::SetCaret(int offset)
{
    const int clamped = std::clamp(offset, 0, int(Text().size()));
    if (clamped == caret_) return;
    caret_ = clamped;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, caret_);
        QAccessible::updateAccessibility(&moved);
    }
}

bool WorksheetView::event(QEvent* event)
{
    // Tab and Shift+Tab leave the worksheet for where the focus came from,
    // never for the next control: the worksheet is no stop of the Tab key.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            GiveFocusBack();
            return true;
        }
    }
    return QWidget::event(event);
}

// The keys of a read-only text: a character, a line, the line's ends, the
// whole text's ends.
void WorksheetView::keyPressEvent(QKeyEvent* event)
{
    const QString text = Text();
    // Where the line that holds an offset begins (a negative start would
    // search from the end).
    auto startOfLine = [&text](int offset) {
        return offset <= 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
    };
    const int lineStart = startOfLine(caret_);
    const int nextBreak = int(text.indexOf(QLatin1Char('\n'), caret_));
    const int lineEnd = nextBreak < 0 ? int(text.size()) : nextBreak;
    const int column = caret_ - lineStart;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Escape:
            GiveFocusBack();
            return;
        case Qt::Key_Left:
            SetCaret(caret_ - 1);
            return;
        case Qt::Key_Right:
            SetCaret(caret_ + 1);
            return;
        case Qt::Key_Home:
            SetCaret(control ? 0 : lineStart);
            return;
        case Qt::Key_End:
            SetCaret(control ? int(text.size()) : lineEnd);
            return;
        case Qt::Key_PageUp:
            SetCaret(0);
            return;
        case Qt::Key_PageDown:
            SetCaret(int(text.size()));
            return;
        case Qt::Key_Up: {
            if (lineStart == 0) return;
            const int above = startOfLine(lineStart - 1);
            SetCaret(std::min(above + column, lineStart - 1));
            return;
        }
        case Qt::Key_Down: {
            if (nextBreak < 0 || nextBreak + 1 >= text.size()) return;
            const int below = nextBreak + 1;
            const int belowBreak = int(text.indexOf(QLatin1Char('\n'), below));
            const int belowEnd = belowBreak < 0 ? int(text.size()) : belowBreak;
            SetCaret(std::min(below + column, belowEnd));
            return;
        }
        default:
            QWidget::keyPressEvent(event);
    }
}

void WorksheetView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void WorksheetView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// The worksheet is the window's drawing; while it is being read, a frame
// round it shows where the focus is.
void WorksheetView::paintEvent(QPaintEvent*)
{
    if (!hasFocus()) return;
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void WorksheetView::PopupMenu(const QPoint& globalPos)
{
    menu_->popup(globalPos);
}

void WorksheetView::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu(event->globalPos());
}

void WorksheetView::CopyWorksheet()
{
    if (surface_.Empty()) return;
    QGuiApplication::clipboard()->setText(Text());
}

WorksheetDocument WorksheetView::Document() const
{
    // The window's font in the face the worksheet was printed in, as the
    // window surface draws it.
    QFont font = window_->font();
    font.setFamily(QString::fromStdString(surface_.FontName()));
    return {Text(), font, sightTitle_};
}

bool WorksheetView::SaveAs(const QString& fileName, SheetFormat format)
{
    if (surface_.Empty()) return false;
    const QString reason = SaveWorksheet(Document(), fileName, format);
    if (reason.isEmpty()) return true;
    host_.message(tr("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

void WorksheetView::ChooseFileAndSave()
{
    if (surface_.Empty()) return;
    QFileDialog dialog(window_, tr("Save worksheet"));
    dialog.setObjectName(QStringLiteral("saveWorksheetDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kPdfFilter, kTextFilter});
    dialog.setDefaultSuffix(Suffix(SheetFormat::Pdf));
    dialog.setDirectory(SaveFolder(this));
    dialog.selectFile(ProposedFileName(printedAt_, SheetFormat::Pdf));
    // A change of type changes the suffix of the proposed or typed name.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const QString suffix = Suffix(FormatOfFilter(filter));
        dialog.setDefaultSuffix(suffix);
#ifndef Q_OS_WIN
        // Windows' own dialog changes the suffix itself; a name given to it
        // while it is open arrives as a whole path with forward slashes,
        // which it may refuse as a file name.
        const QFileInfo typed(dialog.selectedFiles().value(0));
        const QString old = typed.suffix().toLower();
        if (old == Suffix(SheetFormat::Pdf) || old == Suffix(SheetFormat::Text))
            dialog.selectFile(typed.completeBaseName() + QLatin1Char('.') + suffix);
#endif
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    const QString fileName = dialog.selectedFiles().first();
    const QFileInfo chosen(fileName);
    RememberSaveFolder(this, fileName);
    // A name typed with one of the two suffixes says the type itself.
    const QString suffix = chosen.suffix().toLower();
    SheetFormat format = FormatOfFilter(dialog.selectedNameFilter());
    if (suffix == Suffix(SheetFormat::Pdf)) format = SheetFormat::Pdf;
    if (suffix == Suffix(SheetFormat::Text)) format = SheetFormat::Text;
    SaveAs(fileName, format);
}

bool WorksheetView::PrintTo(QPrinter& printer)
{
    if (surface_.Empty()) return false;
    const QString reason = PrintWorksheet(Document(), printer);
    if (reason.isEmpty()) return true;
    const QString file = printer.outputFileName();
    host_.message(file.isEmpty() ? tr("Cannot print the worksheet: %1.").arg(reason)
                                 : tr("Cannot print the worksheet to \"%1\": %2")
                                       .arg(QDir::toNativeSeparators(file), reason));
    return false;
}

void WorksheetView::ChoosePrinterAndPrint()
{
    if (surface_.Empty()) return;
#ifdef Q_OS_WIN
    // Windows' own print dialog does not open without a printer, and says
    // nothing (elsewhere Qt's offers printing to a file).
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        host_.message(tr("Cannot print the worksheet: no printer is installed."));
        return;
    }
#endif
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(WorksheetPageLayout());
    // Until printing the document name is what the dialog proposes for a
    // file; printing gives the document its title.
    printer.setDocName(
        QFileInfo(ProposedFileName(printedAt_, SheetFormat::Pdf)).completeBaseName());
    WorksheetPrintDialog dialog(&printer, window_,
                                [this](const QString& file, const QString& reason) {
                                    host_.message(tr("Cannot print the worksheet to \"%1\": %2")
                                                      .arg(QDir::toNativeSeparators(file), reason));
                                });
    dialog.setObjectName(QStringLiteral("printWorksheetDialog"));
    dialog.setWindowTitle(tr("Print worksheet"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

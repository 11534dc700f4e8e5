// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet_view.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "about_box.h"
#include "accessibility.h"
#include "form8.h"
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

WorksheetView::WorksheetView(const WindowSurface& surface, Form8* window)
    : QWidget(window),
      surface_(surface),
      window_(window),
      copy_(new QAction(tr("Copy worksheet"), this)),
      save_(new QAction(tr("Save worksheet..."), this)),
      print_(new QAction(tr("Print worksheet..."), this)),
      about_(new QAction(tr("About Tohlu"), this)),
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
        sightTitle_ = SightTitle(window_->ReadEntries());
        printedAt_ = QDateTime::currentDateTime();
    }
    sightTaken_ = printed;
    for (QAction* action : {copy_, save_, print_}) action->setEnabled(printed);
    AnnounceWorksheet(this);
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
    window_->Services().Message(
        window_, tr("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason));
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
    dialog.setDirectory(lastFolder_.isEmpty() ? FirstSaveFolder() : lastFolder_);
    dialog.selectFile(ProposedFileName(printedAt_, SheetFormat::Pdf));
    // A change of type changes the suffix of the proposed or typed name.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        const QString suffix = Suffix(FormatOfFilter(filter));
        dialog.setDefaultSuffix(suffix);
        const QFileInfo typed(dialog.selectedFiles().value(0));
        const QString old = typed.suffix().toLower();
        if (old == Suffix(SheetFormat::Pdf) || old == Suffix(SheetFormat::Text))
            dialog.selectFile(typed.completeBaseName() + QLatin1Char('.') + suffix);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;

    const QString fileName = dialog.selectedFiles().first();
    const QFileInfo chosen(fileName);
    lastFolder_ = chosen.absolutePath();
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
    window_->Services().Message(window_, file.isEmpty()
                                             ? tr("Cannot print the worksheet: %1.").arg(reason)
                                             : tr("Cannot print the worksheet to \"%1\": %2")
                                                   .arg(QDir::toNativeSeparators(file), reason));
    return false;
}

void WorksheetView::ChoosePrinterAndPrint()
{
    if (surface_.Empty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(WorksheetPageLayout());
    // Until printing the document name is what the dialog proposes for a
    // file; printing gives the document its title.
    printer.setDocName(
        QFileInfo(ProposedFileName(printedAt_, SheetFormat::Pdf)).completeBaseName());
    WorksheetPrintDialog dialog(
        &printer, window_, [this](const QString& file, const QString& reason) {
            window_->Services().Message(window_, tr("Cannot print the worksheet to \"%1\": %2")
                                                     .arg(QDir::toNativeSeparators(file), reason));
        });
    dialog.setObjectName(QStringLiteral("printWorksheetDialog"));
    dialog.setWindowTitle(tr("Print worksheet"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

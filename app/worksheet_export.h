// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet on paper and in files: one page as a PDF or on a printer,
// or the plain lines as text. Everything here is fed the same text that
// "Copy worksheet" puts on the clipboard.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QPageLayout>
#include <QPrintDialog>
#include <QString>
#include <functional>

#include "reduction/entries.h"

// A printed worksheet as it leaves the window.
struct WorksheetDocument {
    QString text;   // the printed lines, each ended by "\n"
    QFont font;     // the worksheet's fixed-pitch font, as on the window
    QString title;  // names the sight
};

enum class SheetFormat { Pdf, Text };

// The document title: the sight as the navigator entered it, e.g.
// "Sight GHA 350°41.7', Dec 3°29.8' N, Ho 18°25.3', DR 8°15' N 62°30' W".
QString SightTitle(const tohlu::Entries& entries);

// A file name that tells worksheets apart by the local time they were
// printed, e.g. "tohlu-2026-12-22-0915.pdf".
QString ProposedFileName(const QDateTime& printedAt, SheetFormat format);

// Where the Save dialog first opens: the documents folder, or the home
// folder where there is none.
QString FirstSaveFolder();
// Where the Save dialog of a window opens: the folder of the last file saved
// from the main window or any of its windows (the sight's, the plot's), or
// else the first folder. The folder is kept by the main window.
QString SaveFolder(const QWidget* window);
void RememberSaveFolder(QWidget* window, const QString& savedFile);

// One portrait page, Letter where the locale measures in US units, A4
// elsewhere, with margins of 20 mm.
QPageLayout WorksheetPageLayout();

// Writes the worksheet to fileName through a new file in its folder that
// takes the name only when it is whole and on the disk: a failure (a full
// disk, a missing folder, no permission) leaves no partial file and an
// existing file as it was. On Linux the new file has no name while it is
// written, so a kill leaves nothing; what a killed save did leave (where
// the file system has no unnamed files) the next save of that name removes.
// Returns the reason on failure, empty on success.
QString SaveWorksheet(const WorksheetDocument& sheet, const QString& fileName, SheetFormat format);

// Writes bytes as fileName as SaveWorksheet does: through a temporary file
// renamed into place only when whole and on the disk. Returns the reason on
// failure, empty on success.
QString WriteFileWhole(const QString& fileName, const QByteArray& bytes);

// Paints the worksheet's page on a printer, naming the document; a printer
// set to print to a PDF file writes it as SaveWorksheet does. Returns the
// reason on failure, empty on success.
QString PrintWorksheet(const WorksheetDocument& sheet, QPrinter& printer);

// The reason a file cannot be made because its folder does not exist, or
// empty when the folder is there.
QString MissingFolderOf(const QString& fileName);

// The print dialog, which refuses a file in a missing folder by naming the
// folder (refuse is given the file and the reason) and staying open.
class WorksheetPrintDialog : public QPrintDialog {
    Q_OBJECT

public:
    WorksheetPrintDialog(QPrinter* printer, QWidget* parent,
                         std::function<void(const QString&, const QString&)> refuse);
    void accept() override;

private:
    std::function<void(const QString&, const QString&)> refuse_;
};

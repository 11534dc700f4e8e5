// SPDX-License-Identifier: GPL-3.0-or-later
// The "Tohlu Sight" window: the whole sight from the sextant and the clock.
// Its fields take the body, the date and UT, Hs, the index error, the height
// of eye, the limb and the atmosphere; Work prints the almanac and altitude
// lines on its own fixed-pitch sheet; Use in Tohlu types the GHA, Dec and Ho
// they give into the main window's fields and presses Tohlu there, so the
// main window's rules and worksheet are its own. Copy, Save and Print take
// both sheets together.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "sight/whole_sight.h"
#include "worksheet_export.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class StudentFiguresGroup;
class WindowServices;
class WorksheetView;
namespace tohlu {
class FieldRules;
}

class SightWindow : public QWidget {
    Q_OBJECT

public:
    // The main window is the parent: the sight window closes with it and
    // speaks through its services (its message box and beep).
    SightWindow(QWidget& mainWindow, std::function<WindowServices&()> services);

    // The sight as the fields and lists hold it, in the form's texts.
    tohlu::sight::FormTexts Texts() const;
    // The sight's lines as printed on its sheet, each ended by "\n"; empty
    // until a sight is worked.
    QString SheetText() const;
    // The sight's lines, a blank line and the main window's worksheet: what
    // Copy, Save and Print take.
    WorksheetDocument Document() const;
    // Writes both sheets to a file (what Save does once a name is chosen);
    // a failure is told in the message box. Returns whether it was written.
    bool SaveAs(const QString& fileName, SheetFormat format);
    bool PrintTo(QPrinter& printer);

    // The commands, as their buttons run them. Work returns whether the
    // sight was worked.
    bool Work();
    void UseInTohlu();
    void CopySheets();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    // Opens beside the main window, on the side with room; where neither
    // has, but the screen has room for both, the two side by side.
    void PlaceBesideTheMainWindow();
    void ChooseFileAndSave();
    void ChoosePrinterAndPrint();
    void BodyChanged();
    QString FieldRefusal() const;
    void Message(const QString& text);
    // The main window's entries as its fields and lists hold them.
    tohlu::Entries MainEntries() const;
    // Whether the main window's GHA, Dec and Ho are still what Use in Tohlu
    // put there for the sight on the sheet.
    bool MainHoldsTheSight() const;

    QWidget& main_;
    std::function<WindowServices&()> services_;
    std::optional<tohlu::sight::WholeSight> worked_;
    std::optional<tohlu::Entries> put_;  // into the main window, for the sight on the sheet
    QString workedTitle_;
    QDateTime workedAt_;

    QComboBox *cboBody = nullptr, *cboIE = nullptr, *cboHE = nullptr, *cboLimb = nullptr;
    QLineEdit *txtDate = nullptr, *txtUT = nullptr, *txtHsDeg = nullptr, *txtHsMin = nullptr;
    QLineEdit *txtIE = nullptr, *txtHE = nullptr, *txtTemp = nullptr, *txtPressure = nullptr;
    QPushButton *cmdWork = nullptr, *cmdUse = nullptr, *cmdCopy = nullptr, *cmdSave = nullptr,
                *cmdPrint = nullptr;
    QPlainTextEdit* sheet_ = nullptr;
    tohlu::FieldRules* rules_ = nullptr;
    StudentFiguresGroup* students_ = nullptr;
    QStringList handBack_;  // of the student's figures, for the sight on the sheet
};

// Gives the main window the command that opens its sight window (made on
// first use, then raised): an item of the worksheet's menu and the F2 key.
// Returns the command.
QAction* AddSightWindowCommand(QWidget& mainWindow, QMenu& worksheetMenu,
                               std::function<WindowServices&()> services);

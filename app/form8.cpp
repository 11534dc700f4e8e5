// SPDX-License-Identifier: GPL-3.0-or-later
#include "form8.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <variant>

#include "accessibility.h"
#include "fields/field_accessible.h"
#include "fields/field_rules.h"
#include "fonts.h"
#include "guide.h"
#include "plot_window.h"
#include "sight_window.h"
#include "tohlu_icon.xpm"
#include "worksheet/display211.h"
#include "worksheet/work_sight.h"
#include "worksheet_view.h"

namespace {

enum class Kind { Text, List, Command, Label };

const char* const kDegree = "\u00b0";

// Lines 2 pixels thick across the client area: Line1 and Line3 along the top
// edge, Line2 between the entries and the worksheet.
const int kLineTops[] = {0, 2160, 0};

constexpr int kClientWidth = 10080, kClientHeight = 5445;

}  // namespace

// One control of the window, and the member that holds it once made.
struct Form8::Control {
    const char* name;
    Kind kind;
    const char* caption;           // caption of a label or command, or the list items joined by '|'
    int left, top, width, height;  // twips
    // What a screen reader announces; an entry field takes its name with its
    // rules.
    const char* accessibleName;
    // A label that wraps its caption over lines (the hint); a caption that
    // wrapped in a label sized for one line would lose its last word.
    bool wraps = false;
    // The member of the window that keeps the field, list or command; none
    // for a label.
    std::variant<std::monostate, QLineEdit * Form8::*, QComboBox * Form8::*, QPushButton * Form8::*>
        slot{};
};

// The controls in tab order. Labels never take the focus.
const Form8::Control Form8::kControls[] = {
    {"txtGHADeg", Kind::Text, "", 600, 120, 495, 285, "", false, &Form8::txtGHADeg},
    {"txtGHAMin", Kind::Text, "", 1200, 120, 495, 285, "", false, &Form8::txtGHAMin},
    {"txtDecDeg", Kind::Text, "", 720, 480, 375, 285, "", false, &Form8::txtDecDeg},
    {"txtDecMin", Kind::Text, "", 1200, 480, 495, 285, "", false, &Form8::txtDecMin},
    {"cboDec", Kind::List, "N |S ", 1800, 480, 615, 315, "Declination name", false, &Form8::cboDec},
    {"txtHoDeg", Kind::Text, "", 720, 840, 375, 285, "", false, &Form8::txtHoDeg},
    {"txtHoMin", Kind::Text, "", 1200, 840, 495, 285, "", false, &Form8::txtHoMin},
    {"txtLDeg", Kind::Text, "", 3960, 120, 375, 285, "", false, &Form8::txtLDeg},
    {"txtLMin", Kind::Text, "", 4440, 120, 495, 285, "", false, &Form8::txtLMin},
    {"cboL", Kind::List, "N |S ", 5040, 120, 615, 315, "DR latitude name", false, &Form8::cboL},
    {"txtLoDeg", Kind::Text, "", 3840, 480, 495, 285, "", false, &Form8::txtLoDeg},
    {"txtLoMin", Kind::Text, "", 4440, 480, 495, 285, "", false, &Form8::txtLoMin},
    {"cboLo", Kind::List, "W |E ", 5040, 480, 615, 315, "DR longitude name", false, &Form8::cboLo},
    {"lblLoMin", Kind::Label, "'", 4935, 480, 135, 255, "minutes"},
    {"lblLoDeg", Kind::Label, kDegree, 4335, 480, 135, 255, "degrees"},
    {"lblDRLo", Kind::Label, "DR Lo", 3240, 480, 495, 255, "DR Lo"},
    {"lblLMin", Kind::Label, "'", 4935, 120, 135, 255, "minutes"},
    {"lblLDeg", Kind::Label, kDegree, 4335, 120, 135, 255, "degrees"},
    {"lblDRL", Kind::Label, "DR L", 3240, 120, 375, 255, "DR L"},
    {"Label1", Kind::Label, "GHA", 100, 120, 495, 255, "GHA"},
    {"Label2", Kind::Label, "Dec", 100, 480, 495, 255, "Dec"},
    {"Label3", Kind::Label, "Ho", 100, 840, 375, 255, "Ho"},
    {"lblGHADeg", Kind::Label, kDegree, 1090, 120, 135, 255, "degrees"},
    {"lblDecDeg", Kind::Label, kDegree, 1090, 480, 135, 255, "degrees"},
    {"lblHoDeg", Kind::Label, kDegree, 1090, 840, 135, 255, "degrees"},
    {"lblGHAMin", Kind::Label, "'", 1690, 120, 135, 255, "minutes"},
    {"lblDecMin", Kind::Label, "'", 1690, 480, 135, 255, "minutes"},
    {"lblHoMin", Kind::Label, "'", 1690, 840, 135, 255, "minutes"},
    {"cmdClear", Kind::Command, "Clear &All", 2760, 1680, 1215, 375, "Clear All", false,
     &Form8::cmdClear},
    {"Label5", Kind::Label,
     "To use LHA instead of GHA, enter LHA  in place of GHA and set DR Lo to zero or leave blank.",
     120, 1155, 2775, 615, "", true},
    {"cmdClearSome", Kind::Command, "&Clear except DR", 1320, 1680, 1335, 375, "Clear except DR",
     false, &Form8::cmdClearSome},
    {"cmd211", Kind::Command, "To&hlu", 6720, 840, 2295, 375, "Tohlu", false, &Form8::cmd211},
};

Form8::Form8(QWidget* parent) : QWidget(parent)
{
    InstallAccessibility();
    tohlu::InstallFieldAccessibility();
    Initialize();
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Tohlu Checker"));
    setWindowIcon(QIcon(QPixmap(tohlu_icon_xpm)));
    // Fixed single border: a title bar with the control menu, minimise and
    // close; no maximise, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // Qt's own title bar on Wayland offers maximise whatever the flags, and a
    // fixed-size window that the compositor maximises ends with a protocol
    // error: there the window may grow (the worksheet survives any size),
    // everywhere else it keeps its one size.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        setMinimumSize(Px(kClientWidth), Px(kClientHeight));
        resize(Px(kClientWidth), Px(kClientHeight));
    } else {
        setFixedSize(Px(kClientWidth), Px(kClientHeight));
    }
    setFont(WindowFont());
    // The window paints every pixel itself: its back buffer is opaque, in
    // the window's colour, and before anything is printed the colour alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    setPalette(pal);

    BuildControls();
    LabelLists(this);
    rules_ = new tohlu::FieldRules(
        *this, {[this] { services_->Beep(); },
                [this](const QString& text) { services_->Message(this, text); }});
    surface_ = std::make_unique<WindowSurface>(this, font());
    worksheetView_ =
        new WorksheetView(*surface_, *this,
                          {[this] { return ReadEntries(); },
                           [this](const QString& text) { services_->Message(this, text); },
                           [this] { return rules_->FocusMayLeave(); }, txtGHADeg});
    worksheetView_->setGeometry(0, Px(kLineTops[1]) + 2, width(), height() - Px(kLineTops[1]) - 2);
    // F3 and the worksheet's menu plot the sight of the worksheet on show.
    plot_ = new SightPlot(
        *this, worksheetView_->Menu(),
        {[this]() -> std::optional<tohlu::plot::Sight> {
             if (surface_->Empty()) return std::nullopt;
             return tohlu::plot::Sight{tohlu::plot::DrOfRecord(rec_.L, rec_.Lo),
                                       rec_.ZN,
                                       rec_.Intercept,
                                       tohlu::Direction(rec_),
                                       std::nullopt,
                                       {}};
         },
         [this](QWidget* parent, const QString& text) { services_->Message(parent, text); },
         [this] { services_->Beep(); }});
    surface_->SetOnChange([this] {
        worksheetView_->SurfaceChanged();
        plot_->SightChanged();
    });
    Load();

    // The keys every desktop program has: F1 opens the guide, and Ctrl+Q
    // quits as closing the window does (nothing to keep, nothing asked),
    // from the guide too.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowGuide(this); });
    auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    AddSightWindowCommand(*this, *worksheetView_->Menu(),
                          [this]() -> WindowServices& { return *services_; });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    txtGHADeg->setFocus();
}

Form8::~Form8() = default;

void Form8::SetServices(WindowServices* services)
{
    services_ = services ? services : &desktop_;
}

void Form8::Initialize()
{
    tohlu::Initialize(rec_);
}

void Form8::Load()
{
    cboDec->setCurrentIndex(0);
    cboL->setCurrentIndex(0);
    cboLo->setCurrentIndex(0);
}

void Form8::BuildControls()
{
    QWidget* previous = nullptr;
    for (const Control& c : kControls) {
        QWidget* w = nullptr;
        switch (c.kind) {
            case Kind::Text: {
                // Made in the window, so that its first text layout is in the
                // window's font (made alone it would load the application's
                // font, then the window's), and named at once: a screen
                // reader's view of an entry field is chosen by its name when
                // first asked for, once the window is shown.
                auto* edit = new QLineEdit(this);
                edit->setObjectName(QString::fromLatin1(c.name));
                edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                this->*std::get<QLineEdit * Form8::*>(c.slot) = edit;
                w = edit;
                break;
            }
            case Kind::List: {
                auto* list = new QComboBox(this);
                list->setEditable(false);
                list->addItems(QString::fromUtf8(c.caption).split(QLatin1Char('|')));
                this->*std::get<QComboBox * Form8::*>(c.slot) = list;
                w = list;
                break;
            }
            case Kind::Command: {
                auto* button = new QPushButton(QString::fromUtf8(c.caption), this);
                // Enter and Esc press no command.
                button->setAutoDefault(false);
                button->setDefault(false);
                this->*std::get<QPushButton * Form8::*>(c.slot) = button;
                w = button;
                break;
            }
            case Kind::Label: {
                auto* label = new QLabel(QString::fromUtf8(c.caption), this);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setWordWrap(c.wraps);
                label->setAutoFillBackground(true);
                label->setFocusPolicy(Qt::NoFocus);
                w = label;
                break;
            }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        w->setGeometry(Px(c.left), Px(c.top), Px(c.width), Px(c.height));
        if (*c.accessibleName) w->setAccessibleName(QString::fromUtf8(c.accessibleName));
        if (c.kind != Kind::Label) {
            w->setFocusPolicy(Qt::StrongFocus);
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
        // A list turns with the wheel only when it has the focus.
        if (c.kind == Kind::List) w->installEventFilter(this);
    }
    // The signs and the hint overlap the fields and commands beside them:
    // every control stands above the labels, whatever the order of making.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel*>(w)) w->raise();

    // A command runs only if the focus may leave the field that holds it.
    auto command = [this](void (Form8::*click)()) {
        return [this, click] {
            if (rules_->FocusMayLeave()) (this->*click)();
        };
    };
    connect(cmd211, &QPushButton::clicked, this, command(&Form8::cmd211_Click));
    connect(cmdClear, &QPushButton::clicked, this, command(&Form8::cmdClear_Click));
    connect(cmdClearSome, &QPushButton::clicked, this, command(&Form8::cmdClearSome_Click));
}

tohlu::Entries Form8::ReadEntries() const
{
    tohlu::Entries e;
    e.txtGHADeg = txtGHADeg->text().toStdString();
    e.txtGHAMin = txtGHAMin->text().toStdString();
    e.txtDecDeg = txtDecDeg->text().toStdString();
    e.txtDecMin = txtDecMin->text().toStdString();
    e.txtHoDeg = txtHoDeg->text().toStdString();
    e.txtHoMin = txtHoMin->text().toStdString();
    e.txtLDeg = txtLDeg->text().toStdString();
    e.txtLMin = txtLMin->text().toStdString();
    e.txtLoDeg = txtLoDeg->text().toStdString();
    e.txtLoMin = txtLoMin->text().toStdString();
    e.cboDec = cboDec->currentText().toStdString();
    e.cboL = cboL->currentText().toStdString();
    e.cboLo = cboLo->currentText().toStdString();
    return e;
}

// DecimalDegrees, HO211 and, unless the reduction stopped, Display211, on
// the entries as they stand.
void Form8::cmd211_Click()
{
    // The window hears of the sheet once it is whole: one area to paint, one
    // change of the menu and of what screen readers are told.
    const tohlu::SightResult result = [this] {
        const WindowSurface::SheetInProgress sheet(*surface_);
        return tohlu::WorkSight(rec_, ReadEntries(), *surface_);
    }();
    // The message box speaks for itself; a printed worksheet is heard in
    // one sentence, with its warnings.
    AnnounceResult(this, result.Stopped() ? QString() : SpokenResult(rec_, result.warnings));
    if (result.Stopped())
        services_->Message(this, QString::fromStdString(*result.message));
    else if (!result.warnings.empty())
        // The worksheet stays: it is the method's, and the box says where
        // it cannot be trusted.
        services_->Message(this, WarningBoxText(result.warnings));
}

// The focus goes to GHA degrees before the fields are emptied: the end is
// the same (the emptied field, nothing selected), and a screen reader hears
// the move. Emptied first, the field's caret event would reach Orca before
// its focus event, and Orca would follow the focus there without a word.
void Form8::cmdClear_Click()
{
    txtGHADeg->setFocus();
    for (QLineEdit* field : {txtGHADeg, txtGHAMin, txtDecDeg, txtDecMin, txtHoDeg, txtHoMin,
                             txtLDeg, txtLMin, txtLoDeg, txtLoMin})
        field->setText(QString());
    surface_->Clear();
}

void Form8::cmdClearSome_Click()
{
    txtGHADeg->setFocus();
    for (QLineEdit* field : {txtGHADeg, txtGHAMin, txtDecDeg, txtDecMin, txtHoDeg, txtHoMin})
        field->setText(QString());
    surface_->Clear();
}

void Form8::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap& sheet = surface_->Buffer();
    if (sheet.isNull())
        p.fillRect(rect(), palette().color(QPalette::Window));
    else
        p.drawPixmap(0, 0, sheet);
    for (const int top : kLineTops)
        p.fillRect(0, Px(top), width(), 2, palette().color(QPalette::WindowText));
}

bool Form8::eventFilter(QObject* watched, QEvent* event)
{
    // A wheel turned over a list that does not have the focus changes
    // nothing: the focus may be held in a field by its leave rule, and a
    // stray scroll must not change the sight behind the user's back.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        !static_cast<QWidget*>(watched)->hasFocus())
        return true;
    // A list takes a right click for itself and shows nothing: there, too,
    // it opens the worksheet's menu.
    if (event->type() == QEvent::ContextMenu) {
        worksheetView_->PopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A right click anywhere on the window, and the menu keys wherever the focus
// is, open the worksheet's menu; on a field, below its edit commands.
void Form8::contextMenuEvent(QContextMenuEvent* event)
{
    OpenMenu(childAt(event->pos()), event->globalPos());
}

void Form8::OpenMenu(QWidget* control, const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    if (!rules_->AddEditCommands(*menu, control)) {
        delete menu;
        worksheetView_->PopupMenu(globalPos);
        return;
    }
    menu->setObjectName(QStringLiteral("fieldMenu"));
    // Gone once closed, however it closes; a command chosen in it runs first.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->addSeparator();
    menu->addActions(worksheetView_->Menu()->actions());
    menu->popup(globalPos);
}

void Form8::keyPressEvent(QKeyEvent* event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget() ? focusWidget() : this;
    OpenMenu(focus, focus->mapToGlobal(focus->rect().bottomLeft()));
}

// The back buffer holds the window's colour: a new palette (the desktop's
// colours changed) draws it anew.
void Form8::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && surface_) {
        surface_->Resize();
        update();
    }
}

void Form8::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (surface_) surface_->Resize();
}

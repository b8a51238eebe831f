/*
 * Builds the window once in OnCreate and then passes traffic between the toolbar, the status panes
 * and the view. Commands and box choices go straight to the view's slots, apart from exit, which
 * closes the window; the view answers through the host methods, which forward to the toolbar and
 * the panes. Three things are kept in step: the sensor box, listing_ and selection_. Each change
 * of the attached devices refills the first two and then looks selection_ up in them by identity.
 * The host methods use toolBar_, panes_ and view_ without a null check, so the order of creation
 * in OnCreate matters.
 */
#include "trace/main_frame.h"

#include <QComboBox>
#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <initializer_list>

#include "sensor/discovery.h"
#include "trace/command_states.h"
#include "trace/detail_dlg.h"
#include "trace/main_toolbar.h"
#include "trace/overview_dlg.h"
#include "trace/quavern_application_id.h"
#include "trace/quavern_view.h"
#include "trace/spectrum_dlg.h"
#include "trace/start_width.h"
#include "trace/status_panes.h"
#include "trace/unit_actions.h"
#include "ui/device_watcher.h"
#include "ui/program_icon.h"

namespace tarvik::trace {

CMainFrame::CMainFrame(platform::DeviceServices& services, ui::Prompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      services_(services),
      prompts_(prompts),
      actions_(MakeCommandActions(this)) {
    // Runs in the body, when the members are initialized: the menus and the toolbar take actions_,
    // and the view is handed this frame as its host.
    OnCreate();
}

// The view and its tick end before the frame's members the view uses go.
CMainFrame::~CMainFrame() {
    // Left to Qt's parent and child clean-up, the view would be deleted in the base class
    // destructor, after panes_, listing_ and selection_ are gone. Deleting it here also takes it
    // off its parent, so it is not deleted twice.
    delete view_;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Closing hides the window without destroying it, so the view lives on until the frame's
    // destructor and would go on measuring until then.
    view_->StopMeasuring();
    QMainWindow::closeEvent(event);
}

bool CMainFrame::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        // A lower maximum can shrink the window and bring another Resize. The height of the bars
        // does not depend on that of the window, so the second pass arrives at the same maximum
        // and the exchange ends.
        FitMaximumHeightToView();
    }
    return handled;
}

// The view keeps the top of the room between the bars, also where it cannot fill it; the bars
// take the rest of the window's height.
void CMainFrame::FitMaximumHeightToView() {
    // Until the window shows, its status bar counts as not visible either and the children may not
    // be laid out yet, so the sum below would be wrong.
    if (!isVisible()) {
        return;
    }
    // A hidden status bar takes no room, so the room then reaches down to the window's edge. For
    // example, with a height of 640, the view at 60 and the status bar at 618, the bars take 640 -
    // 558 = 82. A view of at most 500 then limits the window to 582, while one of at most 700
    // would give 782 and is cut to 700.
    const int roomBottom = statusBar()->isVisible() ? statusBar()->y() : height();
    const int bars = height() - (roomBottom - view_->y());
    setMaximumHeight(std::min(kMaximumSize.height(), bars + view_->maximumHeight()));
}

void CMainFrame::OnCreate() {
    setWindowTitle(QStringLiteral("Quavern"));
    setWindowIcon(ui::ProgramIcon(QString::fromLatin1(kQuavernApplicationId)));
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);

    CreateMenu();
    toolBar_ = new CMainToolBar(actions_, this);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    const QScreen* shownOn = screen();
    // The size hint leaves out the frame, which is added for both sides. Where no screen is known,
    // the window's own largest width is passed in place of the screen's.
    const int toolbarWidth =
        toolBar_->sizeHint().width() + 2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth);
    resize(StartWidth(
               toolbarWidth, kUsualStartSize.width(), kMinimumSize.width(), kMaximumSize.width(),
               shownOn != nullptr ? shownOn->availableGeometry().width() : kMaximumSize.width()),
           kUsualStartSize.height());
    // Made before the view, since SetPaneText dereferences panes_ and the view receives its host
    // in its constructor.
    panes_ = std::make_unique<StatusPanes>(*statusBar());
    // Ctrl+P reaches Screenshot also while the toolbar is hidden.
    addAction(actions_.screenshot);

    // The frame is passed twice, as host and as parent widget. view_ stays null until the
    // constructor returns, so the view must not call SetSelection from there, which goes back
    // through view_.
    view_ = new CQuavern10View(services_, prompts_, *this, this);
    setCentralWidget(view_);
    // The status bar and the three dialogs are offered the same action objects, so the state of an
    // action is the same wherever it is offered.
    const QList<QAction*> unitActions = MakeUnitActions(view_->Units(), prompts_, this);
    for (QWidget* target :
         std::initializer_list<QWidget*>{statusBar(), &view_->DetailDialog(),
                                         &view_->SpectrumDialog(), &view_->OverviewDialog()}) {
        OfferUnitActions(*target, unitActions);
    }
    ShowCommandStates(view_->States());
    ConnectCommands();

    FillDeviceList();
    // Filling an empty combo box makes its first entry current. Setting -1 shows that no sensor is
    // chosen yet, in line with the empty selection_.
    toolBar_->SensorBox()->setCurrentIndex(-1);

    // Connected last, because OnDeviceChange needs the toolbar, the view and a filled listing.
    auto* watcher = new ui::DeviceWatcher(services_, this);
    connect(watcher, &ui::DeviceWatcher::devicesChanged, this, &CMainFrame::OnDeviceChange);
}

// The menus hold the same action objects as the toolbar, so enabling or disabling a command in
// ShowCommandStates reaches both.
void CMainFrame::CreateMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File"));
    file->addActions({actions_.newView, actions_.open, actions_.save});
    file->addSeparator();
    file->addAction(actions_.exit);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help"));
    help->addAction(actions_.about);
}

void CMainFrame::ConnectCommands() {
    connect(actions_.exit, &QAction::triggered, this, &QWidget::close);
    connect(actions_.newView, &QAction::triggered, view_, &CQuavern10View::OnFileNew);
    connect(actions_.open, &QAction::triggered, view_, &CQuavern10View::OnFileOpen);
    connect(actions_.save, &QAction::triggered, view_, &CQuavern10View::OnFileSave);
    connect(actions_.recordFile, &QAction::triggered, view_, &CQuavern10View::OnRecordFile);
    connect(actions_.about, &QAction::triggered, view_, &CQuavern10View::OnAppAbout);
    connect(actions_.startStop, &QAction::triggered, view_, &CQuavern10View::OnStartStop);
    connect(actions_.showSettings, &QAction::triggered, view_, &CQuavern10View::OnShowSettings);
    connect(actions_.showDetails, &QAction::triggered, view_, &CQuavern10View::OnShowDetails);
    connect(actions_.showSpectrum, &QAction::triggered, view_, &CQuavern10View::OnShowSpectrum);
    connect(actions_.showOverview, &QAction::triggered, view_, &CQuavern10View::OnShowOverview);
    connect(actions_.screenshot, &QAction::triggered, view_, &CQuavern10View::OnScreenshot);
    // The activated signal comes from a choice by the user, not from setCurrentIndex. Refilling or
    // reselecting in code therefore does not send a command back to the view; currentIndexChanged
    // would.
    connect(toolBar_->SensorBox(), &QComboBox::activated, view_, &CQuavern10View::OnSetDevice);
    connect(toolBar_->RangeBox(), &QComboBox::activated, view_, &CQuavern10View::OnSetRange);
    connect(toolBar_->BandwidthBox(), &QComboBox::activated, view_,
            &CQuavern10View::OnSetBandwidth);
}

std::optional<SensorIdentity> CMainFrame::SensorAt(int index) const {
    // An index of -1 is what a combo box gives when nothing is chosen. The limit is the number of
    // entries, not the size of the table, so the table must have a slot for each entry: with two
    // entries, 1 gives the second slot and 2 gives none.
    if (index < 0 || static_cast<std::size_t>(index) >= listing_.entries.size()) {
        return std::nullopt;
    }
    return listing_.table[static_cast<std::size_t>(index)];
}

void CMainFrame::SetSelection(const SensorIdentity& sensor) {
    selection_ = sensor;
    // An earlier sensor may have been reported gone; the view must not carry that over to the new
    // one.
    SetDeviceUnavailable(false);
}

// The view's measurement learns it here, once, rather than asking on every tick.
void CMainFrame::SetDeviceUnavailable(bool unavailable) {
    view_->SetSensorGone(unavailable);
}

void CMainFrame::ShowSettingChoices(const SettingChoices& choices) {
    toolBar_->ShowSettings(choices);
}

bool CMainFrame::ListsSettings() const {
    return toolBar_->ListsSettings();
}

QString CMainFrame::RangeText() const {
    return toolBar_->RangeBox()->currentText();
}

QString CMainFrame::BandwidthText() const {
    return toolBar_->BandwidthBox()->currentText();
}

void CMainFrame::ShowCommandStates(const CommandStates& states) {
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    trace::ShowCommandStates(actions_, states);
    toolBar_->SetBoxesEnabled(states.SettingBoxesEnabled());
}

QString CMainFrame::PaneText(int pane) const {
    return panes_->Text(pane);
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    panes_->SetText(pane, text);
}

// Adds the entries in listing order, so that a box index is also the index SensorAt expects. The
// box is left on its first entry, if it has one, so callers set the current index afterwards.
void CMainFrame::FillDeviceList() {
    SensorList sensors;
    EnumerateSensors(services_, ModelFilter::AnyProduct, sensors);
    listing_ = ListSensors(sensors);
    QComboBox* box = toolBar_->SensorBox();
    box->clear();
    for (const std::u16string& entry : listing_.entries) {
        box->addItem(QString::fromStdU16String(entry));
    }
}

// The chosen sensor keeps its open connection when it is listed again, even after it was away
// in between; only a new choice opens it anew.
void CMainFrame::OnDeviceChange() {
    // The refill loses the current entry and may move a sensor to another index, so the choice is
    // found again by identity and not by its former position.
    FillDeviceList();
    if (const std::optional<int> entry = FindEntry(listing_, selection_)) {
        SetDeviceUnavailable(false);
        toolBar_->SensorBox()->setCurrentIndex(*entry);
        return;
    }
    toolBar_->SensorBox()->setCurrentIndex(-1);
    toolBar_->ShowNoSettings();
    SetDeviceUnavailable(true);
    selection_ = {};
}

}  // namespace tarvik::trace

/*
 * Drives the application's main window through its combo boxes, actions and dialogs, and checks
 * what it lists, enables, writes to a sensor, stores in files and tells the user. A shared fixture
 * owns the window and the scripted prompts; one branch under it runs on a scripted bus that logs
 * exact report sequences, the other on a simulated bus where sensors stream, come and go.
 * Measuring tests extend the simulated branch with a sensor already chosen and a temporary folder.
 * The window refers to the bus and the prompts, so it has to be destroyed before them. Changes on
 * the bus and measured reports reach it through the event loop, so tests wait with Qt's
 * event-processing helpers instead of sleeping.
 */
#include "trace/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "report_log/report_log_format.h"
#include "report_log/report_log_reader.h"
#include "sensor/identifiers.h"
#include "sim/simulated_bus.h"
#include "system/change_signal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_bus.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/scripted_sensor.h"
#include "tests/support/simulated_sensors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_application.h"
#include "trace/about_dlg.h"
#include "trace/button_overflow.h"
#include "trace/command_ids.h"
#include "trace/detail_dlg.h"
#include "trace/main_toolbar.h"
#include "trace/quavern_view.h"
#include "ui/template_controls.h"

namespace tarvik::trace {
namespace {

using testing::BusEvent;
using testing::Bytes;
using testing::ScriptedBus;

// An upper limit, not a delay: the waits end as soon as their condition holds.
constexpr int kWaitMs = 5000;  // for a device change to arrive

// The order matters, because a position in the list is the code stored in the register: "3 G" is
// entry 3 and "16 G" is entry 6.
const QStringList kPrimRanges{"1 G", "1.5 G", "2 G", "3 G", "4 G", "8 G", "16 G"};
const QStringList kPrimBandwidths{"10 Hz",  "20 Hz",  "40 Hz",   "75 Hz",     "150 Hz",
                                  "300 Hz", "600 Hz", "1200 Hz", "High-pass", "Band-pass"};
// The codes of this model differ: "2 G" is code 0 here, but code 2 in the list above, so the two
// lists can't be swapped.
const QStringList kBasRanges{"2 G", "4 G", "8 G"};
const QStringList kBasBandwidths{"25 Hz",  "50 Hz",  "100 Hz", "190 Hz",
                                 "375 Hz", "750 Hz", "1500 Hz"};

// Copies the texts in display order, so that one comparison checks count, content and order.
QStringList Entries(const QComboBox* box) {
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) {
        entries << box->itemText(i);
    }
    return entries;
}

// Acts as a user would: setting the index from code does not make Qt emit activated(), so the
// signal is raised by hand after the index has changed.
void Pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// A command report as the sensor's command interface takes it.
Bytes Report(std::uint8_t command, std::uint8_t address, std::uint8_t value = 0) {
    // Nine bytes: byte 0 stays zero, then command, address and value, and the last five stay zero
    // too.
    Bytes report(9, 0);
    report[1] = command;
    report[2] = address;
    report[3] = value;
    return report;
}
// The top bit of the address marks a read, so ReadOf(0x35) carries the address byte 0xB5.
// Registers therefore have seven-bit addresses.
Bytes ReadOf(std::uint8_t address) {
    return Report(0x82, static_cast<std::uint8_t>(address | 0x80));
}
// Leaves the top bit of the address clear: WriteOf(0x0D, 0x10) gives the bytes 0, 0x82, 0x0D, 0x10
// and five zeros.
Bytes WriteOf(std::uint8_t address, std::uint8_t value) {
    return Report(0x82, address, value);
}
// Closes a settings exchange; the tests expect it as the last write after a settings read and
// after a pick.
const Bytes kZeroReport = Report(0, 0);

// The state of the enable table as the window shows it: the commands that follow it, then the
// three boxes.
struct ShownStates {
    bool fileCommands;  // New, Open, Save, Screenshot, Record file, About alike
    // Kept apart from the file commands because it stays enabled during a run, when they are off.
    bool startStop;
    // One flag stands for the three boxes; Shown() checks that they agree before it fills this in.
    bool boxes;
    // Lets EXPECT_EQ compare a whole state at once; the stream operator below makes a mismatch
    // readable.
    friend bool operator==(const ShownStates&, const ShownStates&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownStates& s) {
        return out << "files " << s.fileCommands << ", start/stop " << s.startStop << ", boxes "
                   << s.boxes;
    }
};

// The scripted bus with change notifications that the test raises. Hidden interfaces are left
// out of the listing while their open handles keep working, as when an attached sensor cannot
// be queried for a moment.
class NotifyingBus final : public platform::DeviceServices {
  public:
    // Keeps a reference, so the scripted bus has to outlive this object.
    explicit NotifyingBus(ScriptedBus& bus) : bus_(bus) {}

    // Adds the path before raising the signal, so that a window which lists the interfaces in
    // response no longer finds it. Nothing takes a path out again.
    void Hide(const std::string& path) {
        hidden_.insert(path);
        signal_.Raise();
    }

    // Asks the scripted bus afresh on each call and drops the hidden paths, keeping the order of
    // the rest. A path is moved only after the lookup that still needs it.
    std::vector<std::string> ListInterfaces() override {
        std::vector<std::string> shown;
        for (std::string& path : bus_.ListInterfaces()) {
            if (!hidden_.contains(path)) {
                shown.push_back(std::move(path));
            }
        }
        return shown;
    }
    // Does not look at the hidden paths: hiding affects the listing alone, and an interface that
    // is hidden can still be opened.
    platform::OpenResult Open(const std::string& path, platform::OpenMode mode) override {
        return bus_.Open(path, mode);
    }
    // Descriptor and consumption both come from the signal in this class, so a notification stands
    // for a call of Hide() and not for something the scripted bus does.
    int ChangeNotificationFd() override { return signal_.Fd(); }
    bool ConsumeChanges() override { return signal_.Consume(); }

  private:
    ScriptedBus& bus_;
    system::ChangeSignal signal_;
    std::set<std::string> hidden_;
};

// Owns the window and the prompts but not the bus, which the derived fixtures supply. Tests reach
// the widgets through the accessors here, which ask the window each time and so need one that
// exists.
class FrameFixture : public ::testing::Test {
  protected:
    // Qt needs an application object before the first widget is made; this runs once before the
    // tests of a suite.
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    // Shows the window too, because visibility and laid-out sizes can't be checked on a window
    // that was never shown.
    void Create(platform::DeviceServices& services) {
        frame = std::make_unique<CMainFrame>(services, prompts);
        frame->show();
    }

    CMainToolBar& Bar() const { return frame->ToolBar(); }
    QComboBox* SensorBox() const { return Bar().SensorBox(); }
    QComboBox* RangeBox() const { return Bar().RangeBox(); }
    QComboBox* BandwidthBox() const { return Bar().BandwidthBox(); }
    const CommandActions& Actions() const { return frame->Actions(); }

    // Chooses a sensor by its text, so a test doesn't depend on its position. findText() gives -1
    // for an unknown entry; the assertion then leaves this helper without picking, and the calling
    // test continues with the failure recorded.
    void Select(const QString& entry) {
        const int index = SensorBox()->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        Pick(SensorBox(), index);
    }

    // Reduces the window's state to three flags and checks on the way that the widgets behind each
    // flag agree. It uses EXPECT because gtest's ASSERT macros can't be used in a function that
    // returns a value.
    ShownStates Shown() const {
        const CommandActions& a = Actions();
        const QAction* follow[] = {a.newView, a.open, a.save, a.screenshot, a.recordFile, a.about};
        // New stands for the six commands that are enabled together; the loop reports by object
        // name one that differs from it.
        const bool files = a.newView->isEnabled();
        for (const QAction* action : follow) {
            EXPECT_EQ(action->isEnabled(), files) << action->objectName().toStdString();
        }
        const bool boxes = SensorBox()->isEnabled();
        EXPECT_EQ(RangeBox()->isEnabled(), boxes);
        EXPECT_EQ(BandwidthBox()->isEnabled(), boxes);
        // These five are expected to be enabled in every state a test looks at, also during a run,
        // so they have no flag of their own.
        for (const QAction* always :
             {a.exit, a.showDetails, a.showSettings, a.showSpectrum, a.showOverview}) {
            EXPECT_TRUE(always->isEnabled()) << always->objectName().toStdString();
        }
        return {files, a.startStop->isEnabled(), boxes};
    }

    // Declared before the window, and members are destroyed in reverse order, so the prompts are
    // still there while the window goes.
    testing::ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;  // reset in TearDown, before the services it uses go
};

// Sensors on the scripted bus, for exact report sequences.
class ScriptedFrameTest : public FrameFixture {
  protected:
    // The bus below belongs to the derived class and would be destroyed before the base class's
    // window; resetting the window here turns that order round.
    void TearDown() override { frame.reset(); }

    // Adds a sensor's stream and command interfaces, "NAME:stream" and "NAME:command"; returns
    // the registers its command interface answers from.
    std::shared_ptr<std::uint8_t[]> AddSensor(const std::string& name, std::u16string serial,
                                              std::uint16_t product,
                                              const std::map<int, int>& values = {}) {
        // 128 zeroed bytes cover the seven-bit addresses. A register that the test doesn't name
        // therefore reads as 0, which for the range means the first entry.
        auto registers = std::shared_ptr<std::uint8_t[]>(new std::uint8_t[128]{});
        for (const auto& [address, value] : values) {
            registers[address] = static_cast<std::uint8_t>(value);
        }
        // Both interfaces carry the same serial and product, by which the window takes them for
        // one sensor with one entry in the list.
        bus.Add(testing::StreamInterface(name + ":stream", serial, product));
        bus.Add(testing::CommandInterface(name + ":command", serial, product, registers));
        // The array is shared with the command interface, so a test sees in it what the window has
        // written.
        return registers;
    }

    // Gives the reports sent to the bus in their order, without the answers read in between, so
    // that a sequence can be compared as a whole.
    std::vector<Bytes> Writes() const {
        std::vector<Bytes> writes;
        for (const BusEvent& event : bus.Exchanges()) {
            if (event.kind == BusEvent::Kind::Write) {
                writes.push_back(event.bytes);
            }
        }
        return writes;
    }

    // Leaves out opens of another kind, so listing sensors is told apart from opening one to talk
    // to it.
    std::vector<std::string> OpenedForExchange() const {
        std::vector<std::string> paths;
        for (const BusEvent& event : bus.Events()) {
            if (event.kind == BusEvent::Kind::OpenExchange) {
                paths.push_back(event.path);
            }
        }
        return paths;
    }

    // Records what the window does; tests call ClearEvents() first to look at a single step.
    ScriptedBus bus;
};

TEST_F(ScriptedFrameTest, WithoutSensorsTheListIsEmptyTheSettingsAreNAAndStartStopIsOff) {
    Create(bus);
    EXPECT_EQ(frame->windowTitle(), "Quavern");
    EXPECT_EQ(frame->windowIcon().pixmap(256, 256).size(), QSize(256, 256));  // from the SVG
    EXPECT_EQ(SensorBox()->count(), 0);
    // An empty box has no current entry, which Qt gives as -1; the settings boxes differ, as they
    // hold the entry "N/A" and have it selected.
    EXPECT_EQ(SensorBox()->currentIndex(), -1);
    for (const QComboBox* box : {RangeBox(), BandwidthBox()}) {
        EXPECT_EQ(Entries(box), QStringList{"N/A"});
        EXPECT_EQ(box->currentIndex(), 0);
    }
    // The boxes are enabled even with nothing to choose; just Start/Stop waits for a first choice.
    EXPECT_EQ(Shown(), (ShownStates{true, false, true}));

    const QStringList startTexts{"Bereit", "X:          0", "Y:          0", "Z:          0",
                                 "No Record"};
    // Texts that panes 1 to 4 must have room for, whatever they show now; the null entry means
    // that pane 0 has no width to check.
    const char* sizing[] = {nullptr, "XXXXXXXXXXXXX", "YYYYYYYYYYYYY", "ZZZZZZZZZZZZZ",
                            "File:                                                           "
                            "       "};
    for (int pane = 0; pane < 5; ++pane) {
        EXPECT_EQ(frame->PaneText(pane), startTexts[pane]);
        if (sizing[pane] != nullptr) {
            const auto* label = frame->findChild<QLabel*>(QStringLiteral("pane%1").arg(pane));
            ASSERT_NE(label, nullptr);
            // Measured in the label's own font, so the check holds whichever font the system
            // supplies.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(sizing[pane]))
                << "pane " << pane;
        }
    }
}

// At the largest height the view has grown to its surface's height and fills the room between
// the toolbar and the status bar; that height follows the bars.
TEST_F(ScriptedFrameTest, TheWindowSizeStaysWithinItsLimits) {
    Create(bus);
    // Window height less view height is what the bars take; 600 is the height of the view's
    // surface. With bars of 90 pixels the limit would be 690. It is worked out again on each call
    // because the bars can change.
    const auto largest = [this] { return frame->height() - frame->View().height() + 600; };
    const int tallest = largest();
    EXPECT_LE(tallest, 700);
    const QSize asked[] = {{300, 200}, {900, 500}, {2000, 1500}, {700, 900}};
    // Pairs with the sizes asked for: the first is raised to the minimum, the second is kept, the
    // third is cut to the maximum, and the last has its width raised and its height cut.
    const QSize got[] = {{800, 400}, {900, 500}, {1280, tallest}, {800, tallest}};
    for (std::size_t i = 0; i < std::size(asked); ++i) {
        frame->resize(asked[i]);
        EXPECT_EQ(frame->size(), got[i]) << asked[i].width() << " x " << asked[i].height();
    }

    // Goes back to a size inside both limits, so that the large resize further down has to grow to
    // the new limit.
    frame->resize(900, 500);
    Bar().hide();
    // The layout runs from the event loop; before it has run, the view would still have its old
    // height and the limit would come out wrong.
    QCoreApplication::processEvents();
    const int withoutToolbar = largest();
    EXPECT_LT(withoutToolbar, tallest);
    frame->resize(2000, 1500);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->size(), QSize(1280, withoutToolbar));
    EXPECT_EQ(frame->View().size(), QSize(1280, 600));
    // QRect::bottom() is the last row inside the rectangle, so one more is the first row below the
    // view, where the status bar has to begin without a gap.
    EXPECT_EQ(frame->View().geometry().bottom() + 1, frame->statusBar()->y());
}

TEST_F(ScriptedFrameTest, TheToolbarHoldsItsButtonsInOrderThenTheThreeBoxes) {
    Create(bus);
    // At full width no button has moved to the overflow menu, so the bar's own actions are the
    // complete list.
    frame->resize(CMainFrame::kMaximumSize);
    QCoreApplication::processEvents();
    QStringList order;
    for (const QAction* action : Bar().actions()) {
        order << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    }
    const QStringList buttons{"57600", "57601", "57603", "|", "32782", "32783", "32779",
                              "32786", "32787", "32784", "|", "32785", "57664", "|"};
    // The one extra item, after the last separator, is the strip that carries the boxes.
    ASSERT_EQ(order.size(), buttons.size() + 1);
    EXPECT_EQ(order.mid(0, buttons.size()), buttons);
    EXPECT_EQ(Bar().iconSize(), QSize(24, 23));

    // The boxes sit on the last item, at their places' edges moved by the offsets.
    const QWidget* strip = Bar().widgetForAction(Bar().actions().back());
    ASSERT_NE(strip, nullptr);
    struct Place {
        QComboBox* box;
        int id;
        // Edges within the strip, with 15 pixels between neighbours: 15 + 290 = 305 and the next
        // box begins at 320; 320 + 120 = 440 and the last begins at 455.
        int left;
        int width;
        QString prompt;
        QString tip;
    };
    const Place places[] = {
        {SensorBox(), kSetDeviceCommand, 15, 290, "Set the active device", "Set the device"},
        {RangeBox(), kSetRangeCommand, 320, 120, "Set the range", "Set the range"},
        {BandwidthBox(), kSetBandwidthCommand, 455, 210, "Set the bandwidth", "Set the bandwidth"},
    };
    for (const Place& place : places) {
        EXPECT_EQ(place.box->parentWidget(), strip);
        // The object name is the command id as text, the same scheme the actions follow.
        EXPECT_EQ(place.box->objectName(), QString::number(place.id));
        EXPECT_EQ(place.box->x(), place.left) << place.id;
        EXPECT_EQ(place.box->y(), 4) << place.id;
        EXPECT_EQ(place.box->width(), place.width) << place.id;
        EXPECT_FALSE(place.box->isEditable());
        EXPECT_EQ(place.box->font().pointSize(), 6);
        EXPECT_EQ(place.box->statusTip(), place.prompt);
        EXPECT_TRUE(place.box->toolTip().startsWith("<b>Information:</b>"));
        EXPECT_TRUE(place.box->toolTip().endsWith(place.tip)) << place.box->toolTip().toStdString();
    }
}

// From the narrowest window to the widest the boxes stay whole on the bar; the buttons that
// leave it are in the menu before them, so every button is still there, in its order.
TEST_F(ScriptedFrameTest, AtEveryWidthTheBoxesStayOnTheBarAndEveryButtonIsReachable) {
    Create(bus);
    // Puts the overflowed buttons after those on the bar. The result equals the full order only if
    // buttons leave from the end; one taken from the middle would show up as a wrong order.
    // Unnamed items, such as separators, are skipped.
    const auto buttons = [this] {
        QStringList names;
        for (const QAction* action : Bar().actions() + Bar().Overflow().Overflowing()) {
            if (!action->objectName().isEmpty()) {
                names << action->objectName();
            }
        }
        return names;
    };
    const QStringList all{"57600", "57601", "57603", "32782", "32783", "32779",
                          "32786", "32787", "32784", "32785", "57664"};
    for (const int width : {800, 850, 900, 1000, 1100, 1150, 1200, 1280}) {
        SCOPED_TRACE(width);
        frame->resize(width, 640);
        // Lets the layout run, so the bar has settled which buttons fit before they are read.
        QCoreApplication::processEvents();
        for (const QComboBox* box : {SensorBox(), RangeBox(), BandwidthBox()}) {
            EXPECT_TRUE(box->isVisible());
            // isVisible() stays true for a box that is partly cut off, so its rectangle is
            // converted to the bar's coordinates and has to lie wholly inside.
            EXPECT_TRUE(Bar().rect().contains(QRect(box->mapTo(&Bar(), QPoint()), box->size())));
        }
        EXPECT_EQ(buttons(), all);
    }
    // The loop ended at 1280, the greatest width the window takes.
    EXPECT_TRUE(Bar().Overflow().Overflowing().isEmpty()) << "the widest window shows them all";
}

TEST_F(ScriptedFrameTest, EveryCommandCarriesItsTextsShortcutAndPlace) {
    Create(bus);
    struct Text {
        QAction* action;
        int id;
        QString text;
        QString prompt;
        QString tip;
        // An empty sequence means that the command must have no shortcut.
        QKeySequence shortcut;
    };
    const CommandActions& a = Actions();
    const Text texts[] = {
        {a.newView, 57600, "New", "Clear the view", "New View", QKeySequence("Ctrl+N")},
        {a.open, 57601, "Open", "Open Logfile to show", "Open saved logfile",
         QKeySequence("Ctrl+O")},
        {a.save, 57603, "Save", "Save Logfile", "Save last 100,000 reports into logfile",
         QKeySequence("Ctrl+S")},
        {a.exit,
         57665,
         "Exit",
         "Beendet die Anwendung und fordert zum Speichern der Dokumente auf.",
         "Beenden",
         {}},
        {a.about, 57664, "About Quavern...", "About", "About", {}},
        {a.showDetails, 32779, "Show details", "Show details for all axis", "Show details", {}},
        {a.showSpectrum,
         32786,
         "Show spectrum",
         "Show the vibration spectrum for all axis",
         "Show spectrum",
         {}},
        {a.showOverview,
         32787,
         "Show overview",
         "Show the whole logfile and load a part of it",
         "Show overview",
         {}},
        {a.showSettings,
         32782,
         "Show settings",
         "Show settings",
         "Show settings for axis and scale",
         {}},
        {a.recordFile,
         32783,
         "Record file",
         "Create a recordfile for live recording",
         "Save data into recordfile",
         {}},
        {a.startStop,
         32784,
         "Start/Stop",
         "Start measurment",
         "Start measurement (if recordfile set, start record)",
         {}},
        {a.screenshot, 32785, "Screenshot", "Create a screenshot", "Create JPG of shown selection",
         QKeySequence("Ctrl+P")},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(t.action->objectName(), QString::number(t.id));
        EXPECT_EQ(t.action->statusTip(), t.prompt) << t.id;
        EXPECT_EQ(t.action->toolTip(), t.tip) << t.id;
        EXPECT_EQ(t.action->shortcut(), t.shortcut) << t.id;
        // Checks the caption of the five commands with ids from 57600 up, which are the ones in
        // the menus; the toolbar commands numbered from 32779 are left out.
        if (t.id > 50000) {
            EXPECT_EQ(t.action->text(), t.text) << t.id;
        }
    }

    // Flattens the menus into one list, each title followed by its items, so a single comparison
    // covers grouping, order and separators.
    QStringList menuTexts;
    for (const QAction* menu : frame->menuBar()->actions()) {
        menuTexts << menu->text();
        for (const QAction* item : menu->menu()->actions()) {
            menuTexts << (item->isSeparator() ? QStringLiteral("|") : item->text());
        }
    }
    EXPECT_EQ(menuTexts, (QStringList{"&File", "New", "Open", "Save", "|", "Exit", "&Help",
                                      "About Quavern..."}));
}

TEST_F(ScriptedFrameTest, SensorsOfEachProductAreListedAndOnlyTheChosenOneIsOpened) {
    AddSensor("prim", u"P-1", PRODUCT_ID_TRKPRIM, {{0x35, 0x06}, {0x20, 0x49}});
    AddSensor("bas", u"B-1", PRODUCT_ID_TRKBAS, {{0x14, 0x12}});
    // A product without a name of its own is listed by its number, as four hexadecimal digits.
    AddSensor("other", u"Q-1", 0x00AB);
    Create(bus);
    EXPECT_EQ(Entries(SensorBox()), (QStringList{"TRKPRIM: P-1", "TRKBAS: B-1", "0x00AB: Q-1"}));
    EXPECT_EQ(SensorBox()->currentIndex(), -1);

    // Drops what was logged while the list was built, so what follows belongs to the choice alone.
    bus.ClearEvents();
    Select("TRKBAS: B-1");
    // Stream first, then command; the absence of the other sensors' paths shows that they were not
    // opened.
    EXPECT_EQ(OpenedForExchange(), (std::vector<std::string>{"bas:stream", "bas:command"}));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(frame->Selection(), (SensorIdentity{PRODUCT_ID_TRKBAS, u"B-1"}));

    // Another product of the vendor is opened and measured, but its settings are left alone.
    bus.ClearEvents();
    Select("0x00AB: Q-1");
    EXPECT_EQ(OpenedForExchange(), (std::vector<std::string>{"other:stream", "other:command"}));
    // Opened, yet not a single report exchanged: the boxes keep the lists and the selection of the
    // sensor chosen before.
    EXPECT_TRUE(bus.Exchanges().empty());
    EXPECT_EQ(Entries(RangeBox()), kBasRanges);
    EXPECT_EQ(RangeBox()->currentText(), "8 G");
    // Picks in those leftover lists must not reach the sensor either, as its registers may mean
    // something else.
    Pick(RangeBox(), 0);
    Pick(BandwidthBox(), 1);
    EXPECT_TRUE(bus.Exchanges().empty());
    EXPECT_EQ(Shown(), (ShownStates{true, true, true}));
}

TEST_F(ScriptedFrameTest, ChoosingASensorListsItsModelsSettingsWithTheCurrentOnesSelected) {
    // Range is bits 1 to 3 of 0x35: 0x06 holds 3, so "3 G". Bandwidth is the upper half of 0x20:
    // 0x49 holds 4, so "150 Hz".
    AddSensor("p", u"P-1", PRODUCT_ID_TRKPRIM, {{0x35, 0x06}, {0x20, 0x49}});
    // One register holds both settings: in 0x12 the low three bits are 2, "100 Hz", and the two
    // bits above them are 2, "8 G".
    AddSensor("b", u"B-1", PRODUCT_ID_TRKBAS, {{0x14, 0x12}});
    // The upper half of 0xA0 is 10, but the list ends at entry 9, so no bandwidth is selected.
    // Register 0x35 is left at 0, which is "1 G".
    AddSensor("n", u"P-2", PRODUCT_ID_TRKPRIM, {{0x20, 0xA0}});
    Create(bus);
    struct Case {
        QString entry;
        QStringList ranges;
        QStringList bandwidths;
        QString range;  // empty: no entry selected
        QString bandwidth;
    };
    const Case cases[] = {
        {"TRKPRIM: P-1", kPrimRanges, kPrimBandwidths, "3 G", "150 Hz"},
        {"TRKBAS: B-1", kBasRanges, kBasBandwidths, "8 G", "100 Hz"},
        {"TRKPRIM: P-2", kPrimRanges, kPrimBandwidths, "1 G", ""},
    };
    // The models alternate, so the lists have to be replaced in both directions and nothing may
    // stay from the sensor before.
    for (const Case& c : cases) {
        bus.ClearEvents();
        Select(c.entry);
        EXPECT_EQ(Entries(RangeBox()), c.ranges) << c.entry.toStdString();
        EXPECT_EQ(Entries(BandwidthBox()), c.bandwidths) << c.entry.toStdString();
        EXPECT_EQ(RangeBox()->currentText(), c.range) << c.entry.toStdString();
        EXPECT_EQ(BandwidthBox()->currentText(), c.bandwidth) << c.entry.toStdString();
        EXPECT_EQ(Writes().back(), kZeroReport) << "the settings read ends with the zero report";
        EXPECT_EQ(Shown(), (ShownStates{true, true, true}));
    }
    // The last case has a code outside the list: the box has no selection at all, which an empty
    // text alone would not prove.
    EXPECT_EQ(BandwidthBox()->currentIndex(), -1);
}

TEST_F(ScriptedFrameTest, APickWritesTheNewCodeAndKeepsTheRegistersOtherBits) {
    // 0xC1 has range code 0 with other bits set around it, so a write that loses them is noticed.
    auto prim = AddSensor("p", u"P-1", PRODUCT_ID_TRKPRIM, {{0x35, 0xC1}, {0x20, 0x49}});
    auto bas = AddSensor("b", u"B-1", PRODUCT_ID_TRKBAS, {{0x14, 0xF2}});
    Create(bus);
    Select("TRKPRIM: P-1");

    bus.ClearEvents();
    Pick(RangeBox(), kPrimRanges.indexOf("16 G"));
    // Entry 6 shifted to bits 1 to 3 is 0x0C, and 0xC1 with that added is 0xCD. Bit 4 of register
    // 0x0D is set before the write and cleared after it, each time from a fresh read.
    EXPECT_EQ(Writes(), (std::vector<Bytes>{ReadOf(0x35), ReadOf(0x0D), WriteOf(0x0D, 0x10),
                                            WriteOf(0x35, 0xCD), ReadOf(0x0D), WriteOf(0x0D, 0x00),
                                            kZeroReport}));
    EXPECT_EQ(prim[0x35], 0xCD);
    EXPECT_EQ(RangeBox()->currentText(), "16 G");

    Pick(BandwidthBox(), kPrimBandwidths.indexOf("40 Hz"));
    // Entry 2 goes into the upper half and the lower half, 9, is kept: 0x49 becomes 0x29.
    EXPECT_EQ(prim[0x20], 0x29);

    Select("TRKBAS: B-1");
    bus.ClearEvents();
    Pick(BandwidthBox(), kBasBandwidths.indexOf("750 Hz"));
    // 0xF2 becomes 0x15: the bandwidth bits change from 2 to 5, the range bits (0x10) are kept,
    // and the top three bits are written as zero. This model needs no writes around the change.
    EXPECT_EQ(Writes(), (std::vector<Bytes>{ReadOf(0x14), WriteOf(0x14, 0x15), kZeroReport}));
    Pick(RangeBox(), kBasRanges.indexOf("2 G"));
    // Range entry 0 clears 0x10, and the bandwidth 5 from the pick before stays.
    EXPECT_EQ(bas[0x14], 0x05);
}

TEST_F(ScriptedFrameTest, PicksBeforeAnyChoiceAndChoicesOutsideTheTableChangeNothing) {
    AddSensor("p", u"P-1", PRODUCT_ID_TRKPRIM);
    Create(bus);
    bus.ClearEvents();
    Pick(RangeBox(), 0);
    Pick(BandwidthBox(), 0);
    // With one sensor listed, 1 is just past the end and -1 means no entry. The signal is raised
    // directly, since the box can't be set to an index it doesn't have.
    Q_EMIT SensorBox()->activated(1);
    Q_EMIT SensorBox()->activated(-1);
    // Looks at the whole log and not just the exchanges, so an attempt to open a sensor would fail
    // the test too.
    EXPECT_TRUE(bus.Events().empty());
    EXPECT_EQ(Shown(), (ShownStates{true, false, true}));
    EXPECT_EQ(frame->Selection(), SensorIdentity{});
}

TEST_F(ScriptedFrameTest, PicksInBoxesThatShowNAAfterTheChoiceWentMissingSendNothing) {
    AddSensor("p", u"P-1", PRODUCT_ID_TRKPRIM, {{0x35, 0x06}});
    NotifyingBus notifying(bus);
    Create(notifying);
    Select("TRKPRIM: P-1");
    // Both interfaces have to go for the sensor to leave the list; each call raises a notification
    // of its own.
    notifying.Hide("p:stream");
    notifying.Hide("p:command");
    // The notification arrives through the event loop, so the list changes only while events are
    // processed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SensorBox()->count() == 0; }, kWaitMs));
    ASSERT_EQ(Entries(RangeBox()), QStringList{"N/A"});

    bus.ClearEvents();
    // Entry 0 is "N/A" here, but also the code of the first range; a window that still used the
    // old choice would write it to the sensor.
    Pick(RangeBox(), 0);
    Pick(BandwidthBox(), 0);
    EXPECT_TRUE(bus.Exchanges().empty());
    // The notifying bus is local to this test and ends before TearDown runs, so the window has to
    // go first.
    frame.reset();
}

TEST_F(ScriptedFrameTest, ARefusedOpenIsShownAndTheSettingsReadAsTheFirstEntries) {
    testing::AddScriptedSensor(
        bus, "p", u"P-1", platform::OpenFailure{platform::OpenFailure::Kind::PermissionDenied, ""});
    Create(bus);
    Select("TRKPRIM: P-1");
    // One message for the choice as a whole, although the sensor has two interfaces.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Tarvik Device");
    EXPECT_TRUE(prompts.messages[0].text.contains("P-1")) << prompts.messages[0].text.toStdString();
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(RangeBox()->currentText(), "1 G");
    EXPECT_EQ(BandwidthBox()->currentText(), "10 Hz");
    // The choice stands despite the failure, so Start/Stop is enabled.
    EXPECT_EQ(Shown(), (ShownStates{true, true, true}));
}

TEST_F(ScriptedFrameTest, AboutShowsDialog100) {
    Create(bus);
    QString shownTitle;
    // The dialog runs an event loop of its own, and trigger() does not return until it closes. The
    // check is therefore queued beforehand and runs inside that loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        shownTitle = modal->windowTitle();
        EXPECT_EQ(modal->objectName(), "100");
        QStringList texts;
        for (const QLabel* label : modal->findChildren<QLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains("Quavern, Version 1.0")) << texts.join(" | ").toStdString();
        // Ends the dialog's loop; without it the test would hang in trigger().
        modal->close();
    });
    Actions().about->trigger();
    // Also fails if no dialog came up, since the title would then still be empty.
    EXPECT_EQ(shownTitle, "About Quavern");
}

// Sensors on the simulated bus, which notifies plugging and unplugging as the system does.
class SimulatedFrameTest : public FrameFixture {
  protected:
    // Needed for the same reason as on the scripted bus: the bus is a member of the derived class
    // and would otherwise go before the window.
    void TearDown() override { frame.reset(); }

    // Hides the base class's Create(): builds the bus from the given sensors in their order, then
    // hands it to the window.
    void Create(std::vector<sim::SimulatedSensorSetup> sensors) {
        sim::SimulationScenario scenario;
        scenario.sensors = std::move(sensors);
        bus = std::make_unique<sim::SimulatedBus>(std::move(scenario));
        FrameFixture::Create(*bus);
    }

    // Compares the complete list, order included, and returns false if it hasn't come about in
    // time.
    bool WaitForEntries(const QStringList& entries) {
        return QTest::qWaitFor([&] { return Entries(SensorBox()) == entries; }, kWaitMs);
    }

    std::unique_ptr<sim::SimulatedBus> bus;
};

// A sensor whose readings don't change, for tests in which the values themselves don't matter.
sim::SimulatedSensorSetup Sensor(std::u16string serial, std::uint16_t product) {
    return testing::FixedSensor(std::move(serial), product, {0, 0, 4096});
}

TEST_F(SimulatedFrameTest, UnpluggingTheChosenSensorResetsTheChoiceAndStartStopTellsOfIt) {
    Create({Sensor(u"P-A", PRODUCT_ID_TRKPRIM), Sensor(u"B-X", PRODUCT_ID_TRKBAS)});
    Select("TRKPRIM: P-A");
    ASSERT_EQ(RangeBox()->count(), kPrimRanges.size());

    ASSERT_TRUE(bus->Unplug(u"P-A"));
    // Until the list has changed, the window still holds the old choice, so the checks below must
    // not run earlier.
    ASSERT_TRUE(WaitForEntries({"TRKBAS: B-X"}));
    EXPECT_EQ(SensorBox()->currentIndex(), -1);
    EXPECT_EQ(Entries(RangeBox()), QStringList{"N/A"});
    EXPECT_EQ(Entries(BandwidthBox()), QStringList{"N/A"});
    EXPECT_EQ(frame->Selection(), SensorIdentity{});
    // Unlike before a first choice, when it is off: here the command stays enabled so that using
    // it can tell the user what happened.
    EXPECT_EQ(Shown(), (ShownStates{true, true, true})) << "Start/Stop stays on";

    Actions().startStop->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "The Device is not available or not connected.\nPlease choose an other or try "
              "again.");
    EXPECT_EQ(prompts.messages[0].caption, "Malfunction");
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(prompts.messages[0].buttons, ui::MessageButtons::Ok);
    EXPECT_FALSE(frame->View().IsMeasuring());
    // The refused start must not leave the window in the state of a run.
    EXPECT_EQ(Shown(), (ShownStates{true, true, true}));

    // A pick in the boxes that now show "N/A" reaches nobody; a new choice measures again.
    Pick(RangeBox(), 0);
    Select("TRKBAS: B-X");
    Actions().startStop->trigger();
    EXPECT_TRUE(frame->View().IsMeasuring());
    // During a run just Start/Stop is enabled; file commands and boxes would interfere with the
    // measurement.
    EXPECT_EQ(Shown(), (ShownStates{false, true, false}));
    Actions().startStop->trigger();
    EXPECT_FALSE(frame->View().IsMeasuring());
    EXPECT_EQ(Shown(), (ShownStates{true, true, true}));
    // Still the one message from the refused start: neither the pick nor the second sensor's run
    // added to it.
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(SimulatedFrameTest, TheChoiceStaysSelectedAtItsNewPositionWhenOtherSensorsComeAndGo) {
    sim::SimulatedSensorSetup late = Sensor(u"L-1", PRODUCT_ID_TRKPRIM);
    // Due far later than the test lasts, so the sensor is absent until Plug() brings it in.
    late.plugAt = std::chrono::hours(1);
    Create({late, Sensor(u"P-A", PRODUCT_ID_TRKPRIM), Sensor(u"B-X", PRODUCT_ID_TRKBAS)});
    ASSERT_EQ(Entries(SensorBox()), (QStringList{"TRKPRIM: P-A", "TRKBAS: B-X"}));
    Select("TRKBAS: B-X");
    const QString range = RangeBox()->currentText();

    ASSERT_TRUE(bus->Plug(u"L-1"));
    // The late sensor stands first in the scenario and so appears first, moving the chosen one
    // from position 1 to 2.
    ASSERT_TRUE(WaitForEntries({"TRKPRIM: L-1", "TRKPRIM: P-A", "TRKBAS: B-X"}));
    EXPECT_EQ(SensorBox()->currentIndex(), 2);
    EXPECT_EQ(Entries(RangeBox()), kBasRanges);
    EXPECT_EQ(RangeBox()->currentText(), range);

    ASSERT_TRUE(bus->Unplug(u"P-A"));
    ASSERT_TRUE(WaitForEntries({"TRKPRIM: L-1", "TRKBAS: B-X"}));
    // With an earlier entry gone the position falls back to 1; the identity, not the index, is
    // what the window has to hold on to.
    EXPECT_EQ(SensorBox()->currentIndex(), 1);
    EXPECT_EQ(frame->Selection(), (SensorIdentity{PRODUCT_ID_TRKBAS, u"B-X"}));

    // Starting without a message shows that the choice is still usable and not merely displayed.
    Actions().startStop->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(frame->View().IsMeasuring());
}

TEST_F(SimulatedFrameTest, AChangeBeforeAnyChoiceChoosesNothingAndAChoiceThenMeasures) {
    sim::SimulatedSensorSetup late = Sensor(u"L-1", PRODUCT_ID_TRKBAS);
    late.plugAt = std::chrono::hours(1);
    Create({late});
    ASSERT_TRUE(bus->Plug(u"L-1"));
    ASSERT_TRUE(WaitForEntries({"TRKBAS: L-1"}));
    // A sensor that appears is not chosen on its own, even when it is the only one.
    EXPECT_EQ(SensorBox()->currentIndex(), -1);
    EXPECT_EQ(Entries(RangeBox()), QStringList{"N/A"});
    EXPECT_EQ(Shown(), (ShownStates{true, false, true})) << "Start/Stop is off";

    Select("TRKBAS: L-1");
    EXPECT_EQ(Shown(), (ShownStates{true, true, true}));
    Actions().startStop->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(frame->View().IsMeasuring());
    Actions().startStop->trigger();
}

TEST_F(SimulatedFrameTest, EveryRunBeginsWithAReportMadeAfterItsStart) {
    using Clock = std::chrono::steady_clock;
    // Report i streams X = 8193 + i, told apart from the store's neutral 8192.
    sim::SimulatedSensorSetup counting = Sensor(u"C-1", PRODUCT_ID_TRKPRIM);
    // Without the fixed acceleration the sensor sends the prepared stream, whose X values number
    // the reports.
    counting.acceleration.reset();
    for (int i = 0; i < 20000; ++i) {
        // The largest value is 8193 + 19999 = 28192, so the 16-bit count doesn't wrap and a
        // report's number can be read back from X.
        counting.stream.push_back({static_cast<std::uint16_t>(8193 + i), 8192, 8192});
    }
    Create({counting});
    Select("TRKPRIM: C-1");
    const Clock::time_point opened = Clock::now();  // the stream's report 0 is due after this
    // The newest report the sensor had made when a run began, at the latest.
    const auto madeBy = [&](Clock::time_point at) {
        // Whole periods since opening, less two as a margin for timing: 10.6 periods give 10 and
        // then 8, so a run started then may not begin with a report older than number 8.
        return static_cast<int>((at - opened) / std::chrono::milliseconds(kTickPeriodMs)) - 2;
    };
    std::vector<int> firstOfRun;
    std::vector<int> lastOfRun;
    // During the pause the sensor goes on streaming with nobody measuring; those reports must not
    // turn up at the start of the next run.
    for (const int pause : {1000, 500}) {
        QTest::qWait(pause);
        const Clock::time_point started = Clock::now();
        Actions().startStop->trigger();
        QTest::qWait(200);
        Actions().startStop->trigger();
        const auto reports = frame->View().Store().Snapshot();
        // The run's reports are the newest, back to the end of the run before.
        std::size_t first = reports->size() - 1;
        // Walks back from the newest report and stops at a neutral slot or at the last report of
        // the earlier run. If that run ended with report 120, the slot holding X = 8313 is the
        // boundary.
        while (first > 0 && (*reports)[first - 1].x != 8192 &&
               (lastOfRun.empty() || (*reports)[first - 1].x - 8193 != lastOfRun.back())) {
            --first;
        }
        // Consecutive numbers show that no report within the run was lost or stored twice.
        for (std::size_t i = first + 1; i < reports->size(); ++i) {
            ASSERT_EQ((*reports)[i].x, (*reports)[i - 1].x + 1) << "every report once";
        }
        firstOfRun.push_back((*reports)[first].x - 8193);
        lastOfRun.push_back(reports->back().x - 8193);
        EXPECT_GE(firstOfRun.back(), madeBy(started)) << "after a pause of " << pause << " ms";
    }
    // The runs must lie well apart in the numbering; if the backlog were measured, the second
    // would begin right after the first.
    EXPECT_GT(firstOfRun[1], lastOfRun[0] + 40) << "the pause's reports are not measured";
}

// Measuring on the simulated bus, with the live record file in a folder of its own.
class MeasuringFrameTest : public SimulatedFrameTest {
  protected:
    // Every test of this fixture starts with a sensor chosen and the window ready to measure.
    void SetUp() override {
        Create({Sensor(u"P-A", PRODUCT_ID_TRKPRIM)});
        Select("TRKPRIM: P-A");
    }

    // Record file, answering the save dialog with `name` in the folder.
    void Record(const std::string& name) {
        // The answer is queued before the command runs, because the dialog is answered while the
        // command is being handled. The name has no extension; the window appends ".csv".
        prompts.fileAnswers.push_back(QString::fromStdString((dir / name).string()));
        Actions().recordFile->trigger();
    }
    // One complete run. The wait processes events, which the measuring needs to take in reports;
    // the duration is given in ticks, so it follows the tick period.
    void Measure(int ticks = 25) {
        Actions().startStop->trigger();
        ASSERT_TRUE(frame->View().IsMeasuring());
        QTest::qWait(ticks * kTickPeriodMs);
        Actions().startStop->trigger();
        ASSERT_FALSE(frame->View().IsMeasuring());
    }
    // A copy taken at this moment, so a result kept from earlier can be compared with a later
    // state.
    std::unique_ptr<report_log::ReportArray> Reports() const {
        return frame->View().Store().Snapshot();
    }
    // A label that isn't found gives an empty text, which differs from the "0" of a label without
    // extremes.
    QString MinMaxText(int id) const {
        const auto* label = frame->View().DetailDialog().findChild<QLabel*>(ui::IdName(id));
        return label == nullptr ? QString() : label->text();
    }
    // The file after its header.
    std::string Body(const std::string& name) const {
        // Skips the header, so tests compare just the blocks; a file without a begin marker gives
        // an empty text.
        const std::string text = testing::ReadUtf16LeAscii(dir / name);
        const auto begin = text.find(report_log::kBeginMarker);
        return begin == std::string::npos ? std::string() : text.substr(begin);
    }

    // Data lines of a file, read past the live record file's lock.
    std::size_t DataLines(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        return report_log::ReadReportLogBytes(bytes).dataLines;
    }

    // Its files are closed by the time it goes, since TearDown has destroyed the window before.
    testing::TempDir dir;
};

TEST_F(MeasuringFrameTest, RecordedReportsOpenAgainAtTheNewestIndices) {
    Record("run");
    // The pane shows the name without the folder and the extension.
    EXPECT_EQ(frame->PaneText(4), "File: run");
    Measure();
    std::ifstream in(dir / "run.csv", std::ios::binary);
    const report_log::ReportLogReading recorded =
        report_log::ReadReportLogBytes(std::string{std::istreambuf_iterator<char>(in), {}});
    // Makes sure that the comparisons below aren't made between two empty stores.
    ASSERT_GT(recorded.dataLines, 5u);
    // The marker has 11 characters, the line end 2 and "1;" with its tab 3, hence 16.
    EXPECT_EQ(Body("run.csv").substr(0, 16), "---BEGIN---\r\n1;\t") << "Counter starts at 1";
    const auto measured = Reports();
    // The newest report sits in the last slot, both in the window's store and in the one filled
    // from the file.
    EXPECT_EQ((*measured)[report_log::kReportStoreSize - 1],
              (*recorded.reports)[report_log::kReportStoreSize - 1]);

    Actions().startStop->trigger();  // reports the file does not hold
    QTest::qWait(5 * kTickPeriodMs);
    Actions().startStop->trigger();
    prompts.fileAnswers.push_back(QString::fromStdString((dir / "run.csv").string()));
    Actions().open->trigger();
    EXPECT_EQ(prompts.fileQuestions.back().filter.pattern, "*.csv");
    // Equality over the whole store also shows that the extra run's reports are gone.
    EXPECT_TRUE(*Reports() == *recorded.reports);
    EXPECT_EQ(frame->View().Zero(), ZeroPoints{});
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MeasuringFrameTest, SaveWritesTheMeasuredReportsOnlyEachRunAsABlockAndOpensAsTheStore) {
    Measure();
    Measure();
    const ReportStore::BlockSnapshot measured = frame->View().Store().SnapshotBlocks();
    ASSERT_EQ(measured.blockStarts.size(), 2u) << "two runs";
    // Reports fill the store from its end, so the part from the first block's start on is
    // measured. A first block that starts 50 slots before the end means 50 reports.
    const std::size_t real = report_log::kReportStoreSize - measured.blockStarts[0];
    ASSERT_GT(real, 10u);

    prompts.fileAnswers.push_back(QString::fromStdString((dir / "saved.csv").string()));
    Actions().save->trigger();
    ASSERT_TRUE(prompts.messages.empty());
    EXPECT_EQ(DataLines("saved.csv"), real) << "no neutral filler";
    const std::string body = Body("saved.csv");
    EXPECT_TRUE(
        body.starts_with("---BEGIN---\r\n" + std::to_string(measured.blockStarts[0]) + ";\t"))
        << "Counter is the store index";
    // The first block is closed before the second opens, and the counter goes on at the second
    // block's own store index.
    EXPECT_NE(
        body.find("---END---\r\n---BEGIN---\r\n" + std::to_string(measured.blockStarts[1]) + ";\t"),
        std::string::npos);

    // Empties the store first, so the match below can only come from the file.
    frame->View().OnFileNew();
    prompts.fileAnswers.push_back(QString::fromStdString((dir / "saved.csv").string()));
    Actions().open->trigger();
    const ReportStore::BlockSnapshot opened = frame->View().Store().SnapshotBlocks();
    EXPECT_TRUE(*opened.reports == *measured.reports);
    EXPECT_EQ(opened.blockStarts, measured.blockStarts);
}

TEST_F(MeasuringFrameTest, TheFileBeingRecordedOpensAlsoUnderAnotherName) {
    Record("live");
    Measure();
    // A hard link is the same file under a different path, so comparing names would not show that
    // it is the one being recorded.
    std::filesystem::create_hard_link(dir / "live.csv", dir / "link.csv");
    prompts.fileAnswers.push_back(QString::fromStdString((dir / "link.csv").string()));
    Actions().open->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    const report_log::ReportLogReading recorded =
        report_log::ReadReportLogFile(dir / "live.csv", report_log::HeldFile::Read);
    ASSERT_GT(recorded.dataLines, 5u);
    EXPECT_TRUE(*Reports() == *recorded.reports);
}

TEST_F(MeasuringFrameTest, EveryStartOpensABlockOnALineOfItsOwnAndOnlyTheFirstRecords) {
    Record("twice");
    Measure();
    Measure();
    const std::string body = Body("twice.csv");
    const std::string secondRun = "---END---\r\n---BEGIN---\r\n---END---";
    // Guards the unsigned subtraction below, which would wrap for a shorter text.
    ASSERT_GE(body.size(), secondRun.size());
    // The second run leaves its markers but no data line between them.
    EXPECT_EQ(body.substr(body.size() - secondRun.size()), secondRun);
    // The first end marker in the file is the one right before the second block, so the first run
    // was written as a single block.
    EXPECT_EQ(body.find("---END---"), body.size() - secondRun.size()) << body;
}

TEST_F(MeasuringFrameTest, UnpluggingWhileMeasuringStopsEndsTheBlockAndEnablesTheCommands) {
    Record("lost");
    // Started without the helper, because here the unplugging has to stop the run.
    Actions().startStop->trigger();
    QTest::qWait(10 * kTickPeriodMs);
    ASSERT_TRUE(bus->Unplug(u"P-A"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->View().IsMeasuring(); }, kWaitMs));
    EXPECT_EQ(Shown(), (ShownStates{true, true, true}));
    const std::string body = Body("lost.csv");
    // The closing marker stands on its own line, although the run did not end through Start/Stop.
    EXPECT_TRUE(body.ends_with("\r\n---END---")) << body;
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MeasuringFrameTest, ARecordFileThatIsNotCreatedKeepsTheReportsAndTheEarlierFile) {
    Record("first");
    Measure();
    // Taken after the run, as the reference that the failed attempts must leave unchanged.
    const auto before = Reports();
    Actions().recordFile->trigger();  // cancelled
    // The folder "missing" doesn't exist, so the file can't be created.
    Record("missing/x");
    // One message for two attempts: the cancelled dialog is silent.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Record File");
    EXPECT_TRUE(prompts.messages[0].text.contains("missing/x.csv"))
        << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(*Reports() == *before);
    EXPECT_EQ(frame->PaneText(4), "File: first");
    Measure();
    // The second run adds its empty block to the first file, which shows that this file was still
    // open.
    EXPECT_TRUE(Body("first.csv").ends_with("---END---\r\n---BEGIN---\r\n---END---"))
        << "the earlier file is still written";
}

// The file being recorded has to be closed before it can be made again; when that fails, it is no
// longer recorded, and the window says so.
TEST_F(MeasuringFrameTest, TheRecordedFileThatCannotBeMadeAgainLeavesNoRecord) {
    if (!testing::FileSizeLimitAvailable()) {
        GTEST_SKIP() << "no file size limit on this system";
    }
    Record("same");
    Measure();
    {
        // Too small for a new file to be written; the block ends the limit before the later run.
        testing::FileSizeLimit limit(16);
        Record("same");
    }
    ASSERT_EQ(prompts.messages.size(), 2u) << "the question to replace, then the failure";
    EXPECT_EQ(prompts.messages[1].caption, "Record File");
    EXPECT_TRUE(prompts.messages[1].text.contains("same.csv"));
    // The old file was closed for the attempt, so there is nothing to go back to, unlike when a
    // different file fails.
    EXPECT_EQ(frame->PaneText(4), "No Record");
    Measure();
    EXPECT_EQ(prompts.messages.size(), 2u) << "nothing else to tell";
}

TEST_F(MeasuringFrameTest, AnExistingFileReachedByTheAppendedNameIsReplacedOnlyWhenConfirmed) {
    Record("taken");
    Measure();
    // Answers the question about replacing. The later Record() queues no answer, and the
    // replacement goes ahead.
    prompts.messageAnswers.push_back(ui::MessageAnswer::Cancel);
    Record("taken");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].buttons, ui::MessageButtons::OkCancel);
    EXPECT_GT(DataLines("taken.csv"), 0u) << "kept";
    Record("taken");
    EXPECT_EQ(prompts.messages.size(), 2u);
    // The new file has its header but no reports yet.
    EXPECT_EQ(DataLines("taken.csv"), 0u) << "replaced";
    EXPECT_EQ(frame->PaneText(4), "File: taken");
}

TEST_F(MeasuringFrameTest, AFileThatCannotBeOpenedIsNamedAndTheReportsStay) {
    Measure();
    const auto before = Reports();
    prompts.fileAnswers.push_back(QString::fromStdString((dir / "absent.csv").string()));
    Actions().open->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.contains("absent.csv"));
    EXPECT_EQ(prompts.messages[0].icon, ui::MessageIcon::Stop);
    EXPECT_TRUE(*Reports() == *before);
}

TEST_F(MeasuringFrameTest, MessagesWithoutACaptionOfTheirOwnCarryTheApplicationTitle) {
    // Two ways for Open to fail: a file that isn't there and one that exists but holds no log.
    std::ofstream(dir / "empty.csv") << "";
    std::ofstream(dir / "taken.csv") << "";
    for (const char* name : {"absent.csv", "empty.csv"}) {
        prompts.fileAnswers.push_back(QString::fromStdString((dir / name).string()));
        Actions().open->trigger();
    }
    // Two ways for Save to end in a message: a folder that isn't there and an existing file
    // reached once the extension is appended.
    for (const char* name : {"missing/x", "taken"}) {
        prompts.messageAnswers.push_back(ui::MessageAnswer::Cancel);
        prompts.fileAnswers.push_back(QString::fromStdString((dir / name).string()));
        Actions().save->trigger();
    }
    ASSERT_EQ(prompts.messages.size(), 4u);
    for (const testing::ScriptedPrompts::Message& message : prompts.messages) {
        // The caption carries the version; the window's title, checked last, does not.
        EXPECT_EQ(message.caption, "Quavern 1.0") << message.text.toStdString();
    }
    EXPECT_EQ(frame->windowTitle(), "Quavern");
}

TEST_F(MeasuringFrameTest, AFailedRecordLineIsToldOnceAndMeasuringGoesOn) {
    if (!testing::FileSizeLimitAvailable()) {
        GTEST_SKIP() << "no file size limit on this system";
    }
    Record("full");
    {
        // Leaves room for 200 bytes after the header, so the first lines are written and a later
        // one fails in the middle of the run.
        testing::FileSizeLimit limit(std::filesystem::file_size(dir / "full.csv") + 200);
        Actions().startStop->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages.empty(); }, kWaitMs));
        // More ticks pass after the failure, in which a repeated message would show up in the
        // count below.
        QTest::qWait(10 * kTickPeriodMs);
        EXPECT_TRUE(frame->View().IsMeasuring());
        Actions().startStop->trigger();
    }
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Record File");
    EXPECT_TRUE(prompts.messages[0].text.contains("full.csv"));
    EXPECT_EQ(frame->PaneText(4), "No Record");
    EXPECT_EQ(Shown(), (ShownStates{true, true, true}));
}

TEST_F(MeasuringFrameTest, NewEmptiesTheViewClosesTheFileAndCountsAgainFromOne) {
    Record("before");
    Measure(150);
    // Lets pending updates of the dialog's labels run before they are read.
    QCoreApplication::processEvents();
    ASSERT_NE(MinMaxText(CDetailDlg::kMaxXId + 2), "0");
    Actions().newView->trigger();
    // Six labels in a row: the minima of the three axes, then their maxima.
    for (int id = CDetailDlg::kMinXId; id < CDetailDlg::kMinXId + 6; ++id) {
        EXPECT_EQ(MinMaxText(id), "0") << id;
    }
    EXPECT_TRUE(*Reports() == report_log::ReportArray{});
    LiveRecordFile other;
    // Create() gives a value that tests false on success; it succeeds here because the window no
    // longer holds the file.
    EXPECT_FALSE(other.Create(dir / "before.csv", {})) << "New released the file";
    other.Close();

    Record("after");
    Measure();
    // Counting starts at 1 again instead of going on from the earlier file.
    EXPECT_EQ(Body("after.csv").substr(0, 16), "---BEGIN---\r\n1;\t");
}

TEST_F(MeasuringFrameTest, ClosingTheWindowWhileMeasuringEndsTheRun) {
    Record("closing");
    Actions().startStop->trigger();
    QTest::qWait(10 * kTickPeriodMs);
    frame->close();
    EXPECT_FALSE(frame->View().IsMeasuring());
    EXPECT_TRUE(Body("closing.csv").ends_with("---END---"));
    // The window object outlives close(), so a run can be started again, and the destructor then
    // meets one in progress.
    Actions().startStop->trigger();
    QTest::qWait(5 * kTickPeriodMs);
    frame.reset();  // destroyed while measuring
}

// The fixed sensor reports the same counts every time, so every examined report gives the same
// extremes.
TEST_F(MeasuringFrameTest, TheTickHandsItsReportsToTheMinMaxWindow) {
    Measure(40);
    QCoreApplication::processEvents();
    // Copies the report, since the snapshot it comes from is gone at the end of this statement.
    const auto newest = Reports()->back();
    // 8192 is the neutral count, so the differences are signed deflections from it.
    const std::array<int, 3> values{newest.x - 8192, newest.y - 8192, newest.z - 8192};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const int id = CDetailDlg::kMinXId + static_cast<int>(axis);
        // The extremes start from 0, so with constant reports one of them stays there: a
        // deflection of 5 shows minimum 0 and maximum 5, one of -5 shows -5 and 0.
        EXPECT_EQ(MinMaxText(id), QString::number(std::min(values[axis], 0))) << id;
        EXPECT_EQ(MinMaxText(id + 3), QString::number(std::max(values[axis], 0))) << id + 3;
    }
}

}  // namespace
}  // namespace tarvik::trace

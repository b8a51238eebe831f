#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>

#include "platform/device_services.h"
#include "trace/command_actions.h"
#include "trace/device_table.h"
#include "trace/view_host.h"
#include "ui/prompts.h"

namespace tarvik::trace {

class CMainToolBar;
class CQuavern10View;
class CommandStates;
class StatusPanes;

// Quavern's main window: menu bar, toolbar with the sensor, range and bandwidth boxes, status
// bar and the view. Keeps the list of attached sensors current as they come and go, and
// remembers the sensor the user chose and whether it is still attached. Its view reaches it as
// the view's host.
class CMainFrame final : public QMainWindow, public ViewHost {
    Q_OBJECT

  public:
    // The window's limits. Within the largest, the height stops where the view reaches its
    // surface's height, so that the view fills the room between the toolbar and the status bar.
    static constexpr QSize kMinimumSize{800, 400};
    static constexpr QSize kMaximumSize{1280, 700};
    // Where the toolbar and the screen allow no other width.
    static constexpr QSize kUsualStartSize{1024, 640};

    // Both must outlive the window.
    CMainFrame(platform::DeviceServices& services, ui::Prompts& prompts, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CMainToolBar& ToolBar() const { return *toolBar_; }
    CQuavern10View& View() const { return *view_; }
    const CommandActions& Actions() const { return actions_; }

    // The device table slot of a sensor box entry; none for an index outside the table.
    std::optional<SensorIdentity> SensorAt(int index) const override;

    // The sensor chosen last; none (product 0, empty serial) before a choice and after it was
    // found missing.
    const SensorIdentity& Selection() const { return selection_; }
    // Makes `sensor` the chosen one, which is attached.
    void SetSelection(const SensorIdentity& sensor) override;

    void ShowSettingChoices(const SettingChoices& choices) override;
    bool ListsSettings() const override;
    QString RangeText() const override;
    QString BandwidthText() const override;

    // Enables the commands and the three boxes as the view's states say.
    void ShowCommandStates(const CommandStates& states) override;

    QString PaneText(int pane) const;
    void SetPaneText(int pane, const QString& text) override;

  protected:
    // Ends a running measurement first.
    void closeEvent(QCloseEvent* event) override;
    // The bars' heights may have changed: the largest height follows them.
    bool event(QEvent* event) override;

  private:
    void OnCreate();
    void CreateMenu();
    void ConnectCommands();
    void FillDeviceList();
    void OnDeviceChange();
    // When a change of the attached sensors no longer lists the chosen sensor, the view is told
    // at once.
    void SetDeviceUnavailable(bool unavailable);
    void FitMaximumHeightToView();

    platform::DeviceServices& services_;
    ui::Prompts& prompts_;
    CommandActions actions_;
    CMainToolBar* toolBar_ = nullptr;
    CQuavern10View* view_ = nullptr;
    std::unique_ptr<StatusPanes> panes_;

    SensorListing listing_;
    SensorIdentity selection_;
};

}  // namespace tarvik::trace

/*
 * Builds the bar from a strip of three combo boxes, placed by a pixel table, and command buttons
 * managed by a ButtonOverflow. The constructor makes the boxes first, since both the overflow and
 * the first filling depend on them. Afterwards the range and bandwidth boxes switch between a lone
 * "N/A" and a model's choices, and listsSettings_ changes together with their texts. The sensor
 * box is filled from outside through its accessor.
 */
#include "trace/main_toolbar.h"

#include <QAction>
#include <QComboBox>
#include <algorithm>
#include <span>
#include <string_view>

#include "trace/box_tool_tip.h"
#include "trace/button_overflow.h"
#include "trace/command_ids.h"
#include "ui/requested_font.h"
#include "ui/template_controls.h"

namespace tarvik::trace {

namespace {

const QSize kButtonPicture(24, 23);

// Each box reserves a place of `reserved` pixels on the bar, one after the other; the box lies
// at that place's edges moved by the offsets, and `dropped` is the height of its open list.
struct BoxPlace {
    int id;
    int reserved;
    int left;
    int top;
    int right;
    int dropped;
    const char* prompt;
    const char* toolTip;
};

// The left offset counts from the place's left edge, the right offset from its right edge. The
// places begin at 0, 155 and 215, so the boxes span 15 to 305, 320 to 440 and 455 to 665, and the
// strip becomes 665 wide although only 275 are reserved.
constexpr BoxPlace kBoxPlaces[] = {
    {kSetDeviceCommand, 155, 15, 4, 150, 200, "Set the active device", "Set the device"},
    {kSetRangeCommand, 60, 165, 4, 225, 200, "Set the range", "Set the range"},
    {kSetBandwidthCommand, 60, 240, 4, 390, 200, "Set the bandwidth", "Set the bandwidth"},
};

void ShowTexts(QComboBox* box, std::span<const std::string_view> texts, int selected) {
    box->clear();
    for (std::string_view text : texts) {
        // The length is passed along because a string view need not end in a null character.
        box->addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    box->setCurrentIndex(selected);
}

}  // namespace

CMainToolBar::CMainToolBar(const CommandActions& actions, QWidget* parent)
    : QToolBar(QStringLiteral("Standard"), parent),
      boxFont_(ui::FontOfPointSize(QStringLiteral("MS Sans Serif"), 6)) {
    setObjectName(QStringLiteral("129"));
    setIconSize(kButtonPicture);
    AddBoxes();
    // The strip is the last action on the bar at this point, so back() gives the strip's action.
    // This needs AddBoxes to have run, as back() must not be called on an empty list.
    overflow_ = new ButtonOverflow(*this,
                                   {{actions.newView, actions.open, actions.save},
                                    {actions.showSettings, actions.recordFile, actions.showDetails,
                                     actions.showSpectrum, actions.showOverview, actions.startStop},
                                    {actions.screenshot, actions.about}},
                                   this->actions().back());
    ShowNoSettings();
}

// The boxes lie on one strip that begins where the first reserved place does; it reaches to the
// last box's right edge, since the offsets put the boxes beyond their reserved places.
void CMainToolBar::AddBoxes() {
    auto* strip = new QWidget(this);
    // In the order of kBoxPlaces: row i of the table fills pointer i, so a change to one needs the
    // same change in the other.
    QComboBox** boxes[] = {&sensorBox_, &rangeBox_, &bandwidthBox_};
    int placeLeft = 0;
    int stripWidth = 0;
    int stripHeight = 0;
    for (std::size_t i = 0; i < std::size(kBoxPlaces); ++i) {
        const BoxPlace& place = kBoxPlaces[i];
        auto* box = new QComboBox(strip);
        box->setObjectName(ui::IdName(place.id));
        box->setFont(boxFont_);
        box->setStatusTip(QString::fromUtf8(place.prompt));
        BoxToolTip::Attach(box, QString::fromUtf8(place.toolTip));
        const int left = placeLeft + place.left;
        const int right = placeLeft + place.reserved + place.right;
        // Read after setFont, since the hint follows the font.
        const int height = box->sizeHint().height();
        box->setGeometry(left, place.top, right - left, height);
        // Turns the height of the open list into whole rows, less one. With a font height of 12,
        // 200 / 12 gives 16 and so 15 rows; the lower bound keeps one row for a very tall font.
        box->setMaxVisibleItems(std::max(1, place.dropped / box->fontMetrics().height() - 1));
        *boxes[i] = box;
        placeLeft += place.reserved;
        stripWidth = std::max(stripWidth, right);
        stripHeight = std::max(stripHeight, place.top + height);
    }
    // The boxes are placed by hand without a layout, so the strip has no size of its own to offer
    // the toolbar.
    strip->setFixedSize(stripWidth, stripHeight);
    addWidget(strip);
}

// The flag lets callers tell the "N/A" text from a real range or bandwidth. The sensor box is left
// as it is.
void CMainToolBar::ShowNoSettings() {
    const std::string_view notAvailable[] = {"N/A"};
    ShowTexts(rangeBox_, notAvailable, 0);
    ShowTexts(bandwidthBox_, notAvailable, 0);
    listsSettings_ = false;
}

void CMainToolBar::ShowSettings(const SettingChoices& choices) {
    ShowTexts(rangeBox_, choices.ranges, choices.rangeIndex);
    ShowTexts(bandwidthBox_, choices.bandwidths, choices.bandwidthIndex);
    listsSettings_ = true;
}

void CMainToolBar::SetBoxesEnabled(bool enabled) {
    for (QComboBox* box : {sensorBox_, rangeBox_, bandwidthBox_}) {
        box->setEnabled(enabled);
    }
}

}  // namespace tarvik::trace

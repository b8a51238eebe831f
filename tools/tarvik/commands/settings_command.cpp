/*
 * Shows a sensor's range and bandwidth and, for the two set commands, first writes a new code. A
 * SettingChange holds what differs between range and bandwidth, so one path through
 * SettingsCommand serves both as well as the plain reading. The code is checked against the model
 * before the sensor is opened, then written, read back, printed and compared.
 */
#include <optional>
#include <string_view>

#include "sensor/protocol.h"
#include "sensor/sensor_model.h"
#include "system/printable_text.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

namespace {

// Prints one tab-separated line for each setting: name, code, text. A code the model has no text
// for is shown with "?", so there are two lines whatever was read.
void PrintSettings(const Console& console, SensorModel model, const RangeAndBandwidth& settings) {
    console.out << "range\t" << settings.rangeCode << '\t'
                << RangeText(model, settings.rangeCode).value_or("?") << '\n'
                << "bandwidth\t" << settings.bandwidthCode << '\t'
                << BandwidthText(model, settings.bandwidthCode).value_or("?") << '\n'
                << std::flush;
}

// The setting a set-range or set-bandwidth invocation changes.
struct SettingChange {
    std::string_view name;  // "range" or "bandwidth"
    // Codes start at 0, so the highest one named in the refusal is this less one.
    std::size_t codeCount;
    // Gives none for a code the model does not offer, which is how a wrong code is caught.
    std::optional<std::string_view> (*textOf)(SensorModel, int);
    void (*write)(platform::HidInterface*, SensorModel, int);
    // Picks the field of a later reading that must equal the code written.
    int RangeAndBandwidth::*readBack;
};

// None stands for the plain settings command, which writes nothing. SettingsCommand tests the
// result before each step that belongs to a change.
std::optional<SettingChange> ChangeOf(Command command, SensorModel model) {
    if (command == Command::SetRange) {
        return SettingChange{"range", RangeTexts(model).size(), &RangeText, &WriteRangeCode,
                             &RangeAndBandwidth::rangeCode};
    }
    if (command == Command::SetBandwidth) {
        return SettingChange{"bandwidth", BandwidthTexts(model).size(), &BandwidthText,
                             &WriteBandwidthCode, &RangeAndBandwidth::bandwidthCode};
    }
    return std::nullopt;
}

}  // namespace

int SettingsCommand(platform::DeviceServices& services, const Invocation& invocation,
                    const Console& console) {
    const std::optional<SensorListEntry> sensor = FindSensor(services, invocation.serial);
    if (!sensor) {
        return NoSuchSensor(console, invocation.serial);
    }
    const std::string name = "the sensor " + system::Quoted(invocation.serial);
    // The model is needed before opening, since the codes offered and their texts depend on it.
    const std::optional<SensorModel> model = ModelOfProduct(sensor->product);
    if (!model) {
        return Complain(
            console,
            name + " is a product " + ModelName(sensor->product) + " whose settings are unknown",
            kExitFailure);
    }
    const std::optional<SettingChange> change = ChangeOf(invocation.command, *model);
    // With four codes on offer, code 4 has no text and the message reads "codes 0 to 3, not 4".
    if (change && !change->textOf(*model, invocation.code)) {
        // Refused before anything is sent.
        return Complain(console,
                        "a " + ModelName(sensor->product) + " offers " + std::string(change->name) +
                            " codes 0 to " + std::to_string(change->codeCount - 1) + ", not " +
                            std::to_string(invocation.code),
                        kExitUsage);
    }

    // Placed by output report length, so the command interface is found in either order.
    DeviceConnection connection;
    if (const auto failure = OpenSensor(services, connection, sensor->serial, sensor->product,
                                        Placement::ByOutputReportLength)) {
        return CannotOpenSensor(console, invocation.serial, *failure);
    }
    platform::HidInterface* command = connection.Command();
    // An opened sensor may still have a command interface that cannot exchange reports, so this is
    // checked before the first write or read.
    if (!CanExchangeReports(command)) {
        return Complain(console, "the command interface of " + name + " cannot be opened",
                        kExitFailure);
    }
    if (change) {
        change->write(command, *model, invocation.code);
    }
    // The write returns nothing, so reading back is the only way to learn whether the sensor took
    // the code. The values are printed before the comparison, so the user sees what the sensor
    // holds even when the change failed.
    const RangeAndBandwidth settings = ReadRangeAndBandwidth(command, *model);
    PrintSettings(console, *model, settings);
    if (change && settings.*(change->readBack) != invocation.code) {
        return Complain(console,
                        name + " did not take " + std::string(change->name) + " code " +
                            std::to_string(invocation.code),
                        kExitFailure);
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli

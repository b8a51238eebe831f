#include <span>
#include <string_view>

#include "sensor/protocol.h"
#include "sensor/sensor_model.h"
#include "tools/tarvik/commands/commands.h"
#include "tools/tarvik/sensor_lookup.h"

namespace tarvik::cli {

namespace {

bool IsOffered(std::span<const std::string_view> texts, int code) {
    return code >= 0 && static_cast<std::size_t>(code) < texts.size();
}

std::string_view TextOfCode(std::span<const std::string_view> texts, int code) {
    return IsOffered(texts, code) ? texts[static_cast<std::size_t>(code)] : "?";
}

void PrintSettings(const Console& console, SensorModel model, const RangeAndBandwidth& settings) {
    console.out << "range\t" << settings.rangeCode << '\t'
                << TextOfCode(RangeTexts(model), settings.rangeCode) << '\n'
                << "bandwidth\t" << settings.bandwidthCode << '\t'
                << TextOfCode(BandwidthTexts(model), settings.bandwidthCode) << '\n'
                << std::flush;
}

// The setting a set-range or set-bandwidth invocation changes.
struct SettingChange {
    std::string_view name;  // "range" or "bandwidth"
    std::span<const std::string_view> texts;
    void (*write)(platform::HidInterface*, SensorModel, int);
    int RangeAndBandwidth::*readBack;
};

std::optional<SettingChange> ChangeOf(Command command, SensorModel model) {
    if (command == Command::SetRange) {
        return SettingChange{"range", RangeTexts(model), &WriteRangeCode,
                             &RangeAndBandwidth::rangeCode};
    }
    if (command == Command::SetBandwidth) {
        return SettingChange{"bandwidth", BandwidthTexts(model), &WriteBandwidthCode,
                             &RangeAndBandwidth::bandwidthCode};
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
    const std::string name = "the sensor '" + invocation.serial + "'";
    const std::optional<SensorModel> model = ModelOfProduct(sensor->product);
    if (!model) {
        return Complain(
            console,
            name + " is a product " + ModelName(sensor->product) + " whose settings are unknown",
            kExitFailure);
    }
    const std::optional<SettingChange> change = ChangeOf(invocation.command, *model);
    if (change && !IsOffered(change->texts, invocation.code)) {
        // Refused before anything is sent.
        return Complain(console,
                        "a " + ModelName(sensor->product) + " offers " + std::string(change->name) +
                            " codes 0 to " + std::to_string(change->texts.size() - 1) + ", not " +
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
    if (!CanExchangeReports(command)) {
        return Complain(console, "the command interface of " + name + " cannot be opened",
                        kExitFailure);
    }
    if (change) {
        change->write(command, *model, invocation.code);
    }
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

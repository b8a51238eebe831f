// The Windows build has no MQTT client library yet: publish and subscribe say so.
#include "tools/tarvik/commands/commands.h"

namespace tarvik::cli {

namespace {

int Unavailable(const Console& console, std::string_view command) {
    return Complain(console, std::string(command) + " is not in this build of tarvik for Windows",
                    kExitFailure);
}

}  // namespace

int PublishCommand(platform::DeviceServices&, const Invocation&, const Console& console) {
    return Unavailable(console, "publish");
}

int SubscribeCommand(const Invocation&, const Console& console) {
    return Unavailable(console, "subscribe");
}

}  // namespace tarvik::cli

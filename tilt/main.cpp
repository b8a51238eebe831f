#include "platform/device_services.h"
#include "sensor/identifiers_in_force.h"
#include "tilt/slantra_app.h"
#include "tilt/slantra_dlg.h"
#include "ui/identifier_error_message.h"
#include "ui/program_startup.h"
#include "ui/qt_prompts.h"

// Composition root: the configured identifiers are put in force, the command line picks the
// device services, then the dialog runs on them.
int main(int argc, char** argv) {
    const tarvik::ui::ProgramInfo info{
        QStringLiteral("slantra"), QStringLiteral(TARVIK_VERSION),
        QStringLiteral("Shows the counts and tilt angles of a TarvikPrime sensor.")};
    // Before the device services, whose simulated sensors take their defaults from them.
    const tarvik::LoadedIdentifiers identifiers =
        tarvik::LoadSensorIdentifiers(tarvik::StandardIdentifierPlaces());
    tarvik::PutIdentifiersInForce(identifiers.configured);
    tarvik::ui::Startup startup =
        tarvik::ui::StartProgram(tarvik::ui::CommandLineArguments(argc, argv), info);
    if (startup.exitCode) {
        return *startup.exitCode;
    }

    tarvik::tilt::CSlantraApp app(argc, argv);
    tarvik::ui::QtPrompts prompts;
    tarvik::tilt::CSlantraDlg dialog(*startup.services, prompts);
    tarvik::ui::ShowIdentifierErrorWhenShown(prompts, dialog, identifiers.error);
    return app.Run(dialog);
}

#include "recorder/logwell_app.h"
#include "recorder/logwell_dlg.h"
#include "sensor/identifiers_in_force.h"
#include "ui/identifier_error_message.h"
#include "ui/program_startup.h"
#include "ui/qt_prompts.h"

// Composition root: the configured identifiers are put in force, the command line picks the
// device services, then the dialog runs on them.
int main(int argc, char** argv) {
    const tarvik::ui::ProgramInfo info{
        QStringLiteral("logwell"), QStringLiteral(TARVIK_VERSION),
        QStringLiteral("Samples a TarvikPrime sensor at an interval, lists every sample and "
                       "appends it to a record file.")};
    // Before the device services, whose simulated sensors take their defaults from them.
    const tarvik::LoadedIdentifiers identifiers =
        tarvik::LoadSensorIdentifiers(tarvik::StandardIdentifierPlaces());
    tarvik::PutIdentifiersInForce(identifiers.configured);
    tarvik::ui::Startup startup =
        tarvik::ui::StartProgram(tarvik::ui::CommandLineArguments(argc, argv), info);
    if (startup.exitCode) {
        return *startup.exitCode;
    }

    tarvik::recorder::CLogwellApp app(argc, argv);
    tarvik::ui::QtPrompts prompts;
    tarvik::recorder::CLogwellDlg dialog(*startup.services, prompts);
    tarvik::ui::ShowIdentifierErrorWhenShown(prompts, dialog, identifiers.error);
    return app.Run(dialog);
}

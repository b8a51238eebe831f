#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

#include "sensor/identifiers_in_force.h"
#include "trace/image_command.h"
#include "trace/image_request.h"
#include "trace/main_frame.h"
#include "trace/quavern_app.h"
#include "trace/quavern_view.h"
#include "ui/file_name_path.h"
#include "ui/identifier_error_message.h"
#include "ui/program_startup.h"
#include "ui/qt_prompts.h"

// Composition root: the configured identifiers are put in force, the command line picks the
// device services, then the main window runs on them. Drawing a report log into a picture needs no
// sensor, so it runs before any exist.
int main(int argc, char** argv) {
    const tarvik::ui::ProgramInfo info{
        QStringLiteral("quavern"),
        QStringLiteral(TARVIK_VERSION),
        QStringLiteral("Shows the reports of a Tarvik sensor as live traces."),
        QStringLiteral("LOGFILE"),
        QStringLiteral("a report log to open at the start"),
        tarvik::trace::ImageOptions()};
    tarvik::ui::Startup startup =
        tarvik::ui::ReadProgramCommandLine(tarvik::ui::CommandLineArguments(argc, argv), info);
    if (startup.exitCode) {
        return *startup.exitCode;
    }

    const tarvik::trace::ImageRequestReading image =
        tarvik::trace::ReadImageRequest(startup.options, startup.operand);
    if (image.request) {
        // No window and no display: the offscreen platform has the fonts the labels need.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Standard error carries the outcome only, not what Qt says of the environment.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const QGuiApplication app(argc, argv);
        const tarvik::trace::ImageOutcome outcome =
            image.request->overview ? tarvik::trace::WriteOverviewImageOfReportLog(*image.request)
                                    : tarvik::trace::WriteImageOfReportLog(*image.request);
        for (const QString& text : outcome.told) {
            std::fprintf(stderr, "quavern: %s\n", text.toLocal8Bit().constData());
        }
        return outcome.exitCode;
    }
    // Before the device services, whose simulated sensors take their defaults from them.
    const tarvik::LoadedIdentifiers identifiers =
        tarvik::LoadSensorIdentifiers(tarvik::StandardIdentifierPlaces());
    tarvik::PutIdentifiersInForce(identifiers.configured);
    // A scenario that cannot be used is told before a misused image option, as ever.
    if (!tarvik::ui::RequireDisplay(info, startup) ||
        !tarvik::ui::StartDeviceServices(info, startup)) {
        return *startup.exitCode;
    }
    if (!image.problem.isEmpty()) {
        return tarvik::ui::ReportUsageError(info, image.problem);
    }

    tarvik::trace::CQuavern10App app(argc, argv);
    tarvik::ui::QtPrompts prompts;
    tarvik::trace::CMainFrame frame(*startup.services, prompts);
    tarvik::ui::ShowIdentifierErrorWhenShown(prompts, frame, identifiers.error);
    if (!startup.operand.isEmpty()) {
        // Once the window shows, so that a message about the file has its owner on screen.
        QTimer::singleShot(0, &frame, [&frame, path = tarvik::ui::ToPath(startup.operand)] {
            frame.View().OpenReportLog(path);
        });
    }
    return app.Run(frame);
}

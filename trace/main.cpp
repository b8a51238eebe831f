#include <QTimer>

#include "trace/main_frame.h"
#include "trace/quavern_app.h"
#include "trace/quavern_view.h"
#include "trace/report_log_dialogs.h"
#include "ui/program_startup.h"
#include "ui/qt_prompts.h"

// Composition root: the command line picks the device services, then the main window runs on
// them.
int main(int argc, char** argv) {
    const tarvik::ui::ProgramInfo info{
        QStringLiteral("quavern"), QStringLiteral(TARVIK_VERSION),
        QStringLiteral("Shows the reports of a Tarvik sensor as live traces."),
        QStringLiteral("LOGFILE")};
    tarvik::ui::Startup startup =
        tarvik::ui::StartProgram(tarvik::ui::CommandLineArguments(argc, argv), info);
    if (startup.exitCode) {
        return *startup.exitCode;
    }

    tarvik::trace::CQuavern10App app(argc, argv);
    tarvik::ui::QtPrompts prompts;
    tarvik::trace::CMainFrame frame(*startup.services, prompts);
    if (!startup.operand.isEmpty()) {
        // Once the window shows, so that a message about the file has its owner on screen.
        QTimer::singleShot(0, &frame, [&frame, path = tarvik::trace::ToPath(startup.operand)] {
            frame.View().OpenReportLog(path);
        });
    }
    return app.Run(frame);
}

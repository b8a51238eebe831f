// Quavern measuring a counting sensor with Record file on, for SECONDS (default 600), in the real
// main window on the offscreen platform; run it beside busy loops (bench/with_busy_loops.sh).
// Every report the simulated sensor sends carries its index, so the record file tells what was
// lost; ten times a second the newest report in the store gives the latency against the
// sensor's clock, and the second marks in the file against the time the run took.
//   bench/with_busy_loops.sh 2 build/default/bench/quavern_record_soak [SECONDS]
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "report_log/report_log_data_lines.h"
#include "sensor/identifiers_in_force.h"
#include "sim/simulated_bus.h"
#include "trace/command_actions.h"
#include "trace/main_frame.h"
#include "trace/main_toolbar.h"
#include "trace/quavern_view.h"
#include "ui/prompts.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPeriod = std::chrono::milliseconds(8);
constexpr int kStreamLength = 100'000;

// Report i streams X = 1000 + i % 50000 and Y = i / 50000 (as the file shows them).
std::size_t IndexOf(const tarvik::report_log::Report& report) {
    return static_cast<std::size_t>(report.x - 8192 - 1000) +
           50000 * static_cast<std::size_t>(report.y - 8192);
}

// Answers the Record file dialog with one path and every message with OK, printing it.
class SoakPrompts final : public tarvik::ui::Prompts {
  public:
    explicit SoakPrompts(QString path) : path_(std::move(path)) {}
    tarvik::ui::MessageAnswer ShowMessage(QWidget*, const QString& text, const QString&,
                                          tarvik::ui::MessageButtons,
                                          tarvik::ui::MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        return tarvik::ui::MessageAnswer::Ok;
    }
    QString AskSaveFileName(QWidget*, const tarvik::ui::FileFilter&) override { return path_; }
    QString AskOpenFileName(QWidget*, const tarvik::ui::FileFilter&) override { return {}; }

  private:
    QString path_;
};

double Quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;

    tarvik::sim::SimulatedSensorSetup sensor;
    sensor.serial = u"C1";
    sensor.productId = tarvik::IdentifiersInForce().trkprim;
    for (int i = 0; i < kStreamLength; ++i) {
        sensor.stream.push_back({static_cast<std::uint16_t>(8192 + 1000 + i % 50000),
                                 static_cast<std::uint16_t>(8192 + i / 50000), 8192});
    }
    tarvik::sim::SimulatedBus bus(tarvik::sim::SimulationScenario{{sensor}});
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "quavern_record_soak.csv";
    SoakPrompts prompts(QString::fromStdString(file.string()));
    tarvik::trace::CMainFrame frame(bus, prompts);
    frame.show();
    QApplication::processEvents();

    QComboBox* box = frame.ToolBar().SensorBox();
    box->setCurrentIndex(0);
    Q_EMIT box->activated(0);
    const Clock::time_point opened = Clock::now();  // report 0 is due a period after this
    frame.Actions().recordFile->trigger();
    frame.Actions().startStop->trigger();
    const Clock::time_point started = Clock::now();

    std::vector<double> latencyMs;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
        const auto newest = frame.View().Store().Snapshot()->back();
        const double made = static_cast<double>(IndexOf(newest) + 1) * 8.0;
        latencyMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - opened).count() - made);
    });
    sample.start(100);
    QTimer::singleShot(seconds * 1000, [&] {
        frame.Actions().startStop->trigger();
        app.quit();
    });
    app.exec();
    const double ranS = std::chrono::duration<double>(Clock::now() - started).count();

    std::size_t lines = 0;
    std::size_t lost = 0;
    std::size_t marks = 0;
    long previous = -1;
    std::size_t blocks = 0;
    // Read past the program's own lock on the file it still holds.
    tarvik::report_log::ForEachDataLine(
        file,
        [&](const tarvik::report_log::Report& report, bool blockStart) {
            const auto index = static_cast<long>(IndexOf(report));
            if (previous >= 0 && index > previous + 1) {
                lost += static_cast<std::size_t>(index - previous - 1);
            }
            blocks += blockStart;
            previous = index;
            marks += report.second != 0;
            ++lines;
        },
        tarvik::system::Utf16LineReader::HeldFile::Read);
    std::filesystem::remove(file);
    const double latencyBase = *std::min_element(latencyMs.begin(), latencyMs.end());
    for (double& ms : latencyMs) {
        ms -= latencyBase;
    }
    std::printf("quavern recording %d s: %zu reports in %zu block(s), %zu lost\n", seconds, lines,
                blocks, lost);
    std::printf(
        "  latency ms (newest in the store, 10 a second): median %.1f, p99 %.1f, max %.1f\n",
        Quantile(latencyMs, 0.5), Quantile(latencyMs, 0.99), Quantile(latencyMs, 1.0));
    std::printf("  second marks: %zu in %.1f s of measuring, drift %.1f s\n", marks, ranS,
                ranS - static_cast<double>(marks));
    std::printf("  status bar: %s\n", frame.PaneText(0).toUtf8().constData());
    return 0;
}

// The trace view's paint while the left button drags it back and forth, with the Spectrum window
// open at its largest span (100,000 reports) over an opened log of 100,000 reports: one mouse-move
// message, one repaint of the view and the events that follow (timers, queued results), as a
// drag does many times a second. Whatever the Spectrum window does for a changed span counts
// here as far as it runs on the user-interface thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>

#include "report_log/report_log_save.h"
#include "sim/simulated_bus.h"
#include "trace/main_frame.h"
#include "trace/quavern_view.h"
#include "trace/spectrum_dlg.h"
#include "ui/qt_prompts.h"

namespace {

using tarvik::report_log::Report;

// Three tones in noise over the whole store, as one block.
std::filesystem::path WriteLog() {
    auto reports = std::make_unique<tarvik::report_log::ReportArray>();
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 20);
    for (std::size_t i = 0; i < reports->size(); ++i) {
        const double t = static_cast<double>(i) / 125.0;
        const auto count = [&](double hz, double amplitude) {
            return static_cast<std::uint16_t>(std::lround(
                8192 + amplitude * std::sin(2 * std::numbers::pi * hz * t) + noise(random)));
        };
        (*reports)[i] = {count(10, 1000), count(17, 50), count(23, 300), 0};
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarvik-spectrum-drag-bench-" + std::to_string(::getpid()) + ".csv");
    if (tarvik::report_log::SaveReportLog(path, {}, *reports)) {
        std::abort();
    }
    return path;
}

void Mouse(QWidget& view, QEvent::Type type, int x, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    const QPointF at(x, 100);
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

void BM_ViewPaintWhileDraggingWithSpectrumAtLargestSpan(benchmark::State& state) {
    tarvik::sim::SimulatedBus bus(tarvik::sim::SimulationScenario{});
    tarvik::ui::QtPrompts prompts;  // never asked
    tarvik::trace::CMainFrame frame(bus, prompts);
    frame.resize(1280, 700);
    frame.show();
    QApplication::processEvents();
    tarvik::trace::CQuavern10View& view = frame.View();
    const std::filesystem::path log = WriteLog();
    view.OpenReportLog(log);
    std::filesystem::remove(log);
    view.OnShowSpectrum();
    auto* span = view.SpectrumDialog().findChild<QComboBox*>(
        QString::number(tarvik::trace::CSpectrumDlg::kSpanBoxId));
    span->setCurrentIndex(span->count() - 1);  // 100,000
    Q_EMIT span->activated(span->currentIndex());
    QApplication::processEvents();

    // Back and forth by one drag step: every move shows another span.
    const int x = view.width() / 2;
    Mouse(view, QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        Mouse(view, QEvent::MouseMove, x + (++step % 2), Qt::NoButton, Qt::LeftButton);
        view.repaint();
        QApplication::processEvents();
    }
    Mouse(view, QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_ViewPaintWhileDraggingWithSpectrumAtLargestSpan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// The Spectrum window at its defaults while measuring: one follow update (the span copied,
// analysed with its peaks and handed to the plot) and one repaint of the plot, as four times a
// second live.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <numbers>
#include <random>

#include "trace/core/report_store.h"
#include "trace/spectrum_dlg.h"
#include "trace/spectrum_plot.h"
#include "ui/qt_prompts.h"

namespace {

using tarvik::report_log::Report;

// Three tones in noise, so every bin holds a value as the simulated sensor's do.
void FillStore(tarvik::trace::ReportStore& store) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0, 20);
    for (std::size_t i = 0; i < tarvik::report_log::kReportStoreSize; ++i) {
        const double t = static_cast<double>(i) / 125.0;
        const auto count = [&](double hz, double amplitude) {
            return static_cast<std::uint16_t>(std::lround(
                8192 + amplitude * std::sin(2 * std::numbers::pi * hz * t) + noise(random)));
        };
        store.Push({count(10, 1000), count(17, 50), count(23, 300), 0});
    }
}

struct ShownWindow {
    ShownWindow() {
        FillStore(store);
        dialog.ShowWithoutActivating();
        // Exposed, so a repaint paints.
        QApplication::processEvents();
        plot = dialog.findChild<tarvik::trace::SpectrumPlot*>();
    }
    ~ShownWindow() { dialog.SetMeasuring(false); }

    tarvik::trace::ReportStore store;
    tarvik::ui::QtPrompts prompts;  // never asked: nothing is saved
    tarvik::trace::CSpectrumDlg dialog{store, prompts, nullptr};
    tarvik::trace::SpectrumPlot* plot = nullptr;
};

void BM_SpectrumPlotPaint(benchmark::State& state) {
    ShownWindow window;
    window.dialog.SetMeasuring(true);
    for (auto _ : state) {
        window.plot->repaint();
    }
}
BENCHMARK(BM_SpectrumPlotPaint)->Unit(benchmark::kMicrosecond);

void BM_SpectrumFollowUpdate(benchmark::State& state) {
    ShownWindow window;
    for (auto _ : state) {
        window.dialog.SetMeasuring(true);  // the newest span is due anew
        window.dialog.Flush();             // as the coalescing timer does
        window.plot->repaint();
    }
}
BENCHMARK(BM_SpectrumFollowUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

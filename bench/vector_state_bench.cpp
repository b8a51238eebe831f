// What Qt's drawing leaves in the processor's vector state costs the number work after it on the
// same thread. Each case draws one thing into an image as the Spectrum plot's paint does, then
// analyses a span of 10,000 reports as its follow update does, with and without clearing the
// upper vector state in between. The drawing costs the same in both; the difference is the
// penalty that system::ClearUpperVectorState() saves.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>
#include <vector>

#include "spectrum/welch_spectrum.h"
#include "system/vector_state.h"

namespace {

using tarvik::report_log::Report;

enum Drawing { kNothing, kFill, kAntialiasedCurve, kText };

std::vector<Report> Span() {
    std::vector<Report> reports(10000);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const double t = static_cast<double>(i) / 125.0;
        const auto count = [&](double hz, double amplitude) {
            return static_cast<std::uint16_t>(
                8192 + std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * t)));
        };
        reports[i] = {count(10, 1000), count(17, 50), count(23, 300), 0};
    }
    return reports;
}

void Draw(Drawing drawing, QImage& image, const QPolygonF& curve) {
    switch (drawing) {
        case kNothing:
            return;
        case kFill:  // QImage::fill, as every paint of a widget begins
            image.fill(Qt::white);
            return;
        case kAntialiasedCurve: {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawPolyline(curve);
            return;
        }
        case kText: {
            QPainter painter(&image);
            painter.drawText(QPointF(20, 20), QStringLiteral("Peak 10.00 Hz, 1000.0 counts"));
            return;
        }
    }
}

void BM_AnalysisAfterDrawing(benchmark::State& state) {
    const auto drawing = static_cast<Drawing>(state.range(0));
    const bool clear = state.range(1) != 0;
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    QPolygonF curve;
    for (int x = 0; x < 600; ++x) {
        curve << QPointF(x, 200 + 150 * std::sin(x / 20.0));
    }
    const std::vector<Report> reports = Span();
    tarvik::spectrum::WelchSpectrum welch(1024);
    for (auto _ : state) {
        Draw(drawing, image, curve);
        if (clear) {
            tarvik::system::ClearUpperVectorState();
        }
        const tarvik::spectrum::Spectrum spectrum =
            tarvik::spectrum::AnalyseReports(reports, welch);
        benchmark::DoNotOptimize(spectrum.amplitude[0].data());
    }
}
BENCHMARK(BM_AnalysisAfterDrawing)
    ->ArgNames({"drawing", "clear"})
    ->ArgsProduct({{kNothing, kFill, kAntialiasedCurve, kText}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

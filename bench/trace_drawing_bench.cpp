// One whole drawing pass at the full surface: three traces, grid, the second marks of a live
// view at 125 reports a second. Every new report asks for one.
#include <benchmark/benchmark.h>

#include <vector>

#include "trace/display/label_font.h"
#include "trace/display/trace_drawing.h"
#include "trace/display/trace_surface.h"

namespace {

using tarvik::report_log::Report;
using tarvik::trace::DrawTracePass;
using tarvik::trace::kTraceSurfaceHeight;
using tarvik::trace::kTraceSurfaceWidth;
using tarvik::trace::MakeLabelFont;
using tarvik::trace::MakeTraceSurface;
using tarvik::trace::TracePass;

void BM_DrawTracePass(benchmark::State& state) {
    std::vector<Report> reports(kTraceSurfaceWidth);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        // A lively signal, so the segments are not all flat.
        const auto swing = static_cast<std::uint16_t>((i * 37) % 4000);
        reports[i] = {static_cast<std::uint16_t>(6192 + swing),
                      static_cast<std::uint16_t>(10192 - swing),
                      static_cast<std::uint16_t>(7192 + swing / 2),
                      static_cast<std::uint16_t>(i % 125 == 0 ? i / 125 + 1 : 0)};
    }
    TracePass pass;
    pass.reports = reports;
    pass.view = {kTraceSurfaceWidth, kTraceSurfaceHeight};
    pass.cursorX = 640;
    QImage surface = MakeTraceSurface();
    tarvik::trace::SecondMarkLabels labels(MakeLabelFont());
    for (auto _ : state) {
        DrawTracePass(surface, pass, labels);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_DrawTracePass)->Unit(benchmark::kMicrosecond);

}  // namespace

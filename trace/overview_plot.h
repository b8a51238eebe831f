#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "trace/display/overview_drawing.h"
#include "trace/display/overview_scale.h"

namespace tarvik::trace {

// The Overview's drawing area: the picture of the shown reports, which the wheel zooms around
// the pointer and a drag pans; a click asks for the span that ends at the report under it. The
// envelope comes from its owner, asked again only where the shown reports or the width change;
// a repaint only draws.
class OverviewPlot final : public QWidget {
    Q_OBJECT

  public:
    // The ranges of `columns` columns over reports [first, first + count).
    using EnvelopeSource =
        std::function<OverviewColumns(std::uint64_t first, std::uint64_t count, int columns)>;

    explicit OverviewPlot(QWidget* parent);

    // A log (or store) of `total` reports, its block starts; shown whole.
    void ShowSource(std::uint64_t total, std::vector<std::uint64_t> blockStarts,
                    EnvelopeSource source);
    // The same source holds `total` reports now; a whole view stays whole.
    void Grow(std::uint64_t total, std::vector<std::uint64_t> blockStarts);
    void SetHeld(std::optional<std::pair<std::uint64_t, std::uint64_t>> held);
    void SetNote(const QString& note);
    // Labels each band with what `label` makes of its axis's range over the whole log (raw
    // counts); none: no labels.
    using BandLabel =
        std::function<QString(std::size_t axis, std::uint16_t lowest, std::uint16_t highest)>;
    void SetBandLabel(BandLabel label);

    const OverviewScale& Scale() const { return scale_; }
    const OverviewPicture& Picture() const { return picture_; }
    // Zooms by `factor` around plot column x, as the wheel does.
    void ZoomAround(double x, double factor);

  Q_SIGNALS:
    // The user clicked the plot over report `last`.
    void SpanWanted(std::uint64_t last);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Recompute();
    void MeasureWhole();
    double PlotX(double widgetX) const { return widgetX - kOverviewMargin; }

    OverviewScale scale_;
    OverviewPicture picture_;
    EnvelopeSource source_;
    BandLabel bandLabel_;
    std::vector<std::uint64_t> allBlockStarts_;
    std::optional<double> pressX_;
    double lastX_ = 0;
    bool dragged_ = false;
};

}  // namespace tarvik::trace

#pragma once

#include <QPixmap>
#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "sensor/acceleration_unit.h"
#include "trace/core/spectrum_analysis.h"
#include "trace/core/spectrum_scale.h"

class QPainter;

namespace tarvik::trace {

// Draws the three axes' amplitude spectra in the traces' colours, 0 to 62.5 Hz across on a
// labelled grid, each shown axis's strongest peak marked and listed, a partial result marked as
// such, and a line under the pointer whose frequency and values it reads out. It only draws the
// Spectrum window's analysis, peaks and largest values included: a paint finds nothing anew.
class SpectrumPlot final : public QWidget {
    Q_OBJECT

  public:
    explicit SpectrumPlot(QWidget* parent);

    // Not null.
    void Show(std::shared_ptr<const SpectrumAnalysis> analysis);
    void SetAxisShown(std::size_t axis, bool shown);
    void SetLogarithmic(bool logarithmic);
    // The unit the analysis's values are in, as the caption names it ("counts", "g (nominal)").
    void SetUnit(AccelerationUnit unit, const QString& label);
    // Said when there is nothing to show, in place of the curves.
    void SetEmptyText(const QString& text);

  Q_SIGNALS:
    // The frequency and the shown axes' values under the pointer; empty once it left.
    void ReadOutChanged(const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QRect PlotArea() const;
    void DrawGrid(QPainter& painter, const SpectrumValueAxis& valueAxis) const;
    std::optional<std::size_t> BinUnderPointer() const;
    void TellReadOut();
    QString ValueOf(double amplitude) const;

    std::shared_ptr<const SpectrumAnalysis> analysis_ = std::make_shared<const SpectrumAnalysis>();
    std::array<bool, 3> shown_{true, true, true};
    bool logarithmic_ = true;
    AccelerationUnit unit_ = AccelerationUnit::Counts;
    QString unitLabel_ = QStringLiteral("counts");
    QString emptyText_;
    std::optional<int> pointerX_;
    // Kept, so a paint allocates nothing for them.
    std::vector<double> fractions_;
    QPolygonF curve_;
    QPixmap grid_;  // the grid and its texts for gridAxis_ at the current size
    SpectrumValueAxis gridAxis_;
    QString gridUnitLabel_;
};

}  // namespace tarvik::trace

#pragma once

#include <QObject>
#include <QString>

#include "sensor/acceleration_unit.h"
#include "trace/core/measurement_scale.h"

namespace tarvik::trace {

// The unit the user chose for the shown values, and the scales that make the store's reports
// and the last measuring run's values into it. Where a scale knows no g, its values stay counts.
// On the UI thread only.
class UnitChoice final : public QObject {
    Q_OBJECT

  public:
    explicit UnitChoice(QObject* parent = nullptr) : QObject(parent) {}

    AccelerationUnit Chosen() const { return chosen_; }
    void Choose(AccelerationUnit unit);

    // The reports the store holds: a measurement's, or a log's since Open or a load.
    const MeasurementScale& StoreScale() const { return store_; }
    void SetStoreScale(MeasurementScale scale);
    // The run the Min / Max window counts.
    const MeasurementScale& RunScale() const { return run_; }
    void SetRunScale(MeasurementScale scale);

    // The unit values of `scale` are shown in: the chosen one where the scale knows g.
    AccelerationUnit ShownUnit(const MeasurementScale& scale) const;
    // The shown unit named for a window: "counts", or "g (nominal)", "m/s² (calibrated)".
    QString UnitLabel(const MeasurementScale& scale) const;

  Q_SIGNALS:
    // The choice or a scale changed: shown values are to be shown anew.
    void Changed();

  private:
    AccelerationUnit chosen_ = AccelerationUnit::Counts;
    MeasurementScale store_;
    MeasurementScale run_;
};

}  // namespace tarvik::trace

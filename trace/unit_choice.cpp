/*
 * Keeps the chosen unit and two scales, and announces changes through Changed, after the new value
 * is stored so that listeners read it. Choosing the same unit again is silent, while setting a
 * scale always emits.
 */
#include "trace/unit_choice.h"

#include <utility>

namespace tarvik::trace {

void UnitChoice::Choose(AccelerationUnit unit) {
    if (unit != chosen_) {
        chosen_ = unit;
        Q_EMIT Changed();
    }
}

void UnitChoice::SetStoreScale(MeasurementScale scale) {
    store_ = std::move(scale);
    Q_EMIT Changed();
}

void UnitChoice::SetRunScale(MeasurementScale scale) {
    run_ = std::move(scale);
    Q_EMIT Changed();
}

// The unit depends on the scale asked about: with g chosen, a store scale that knows g gives g,
// while a run scale that does not gives counts.
AccelerationUnit UnitChoice::ShownUnit(const MeasurementScale& scale) const {
    return scale.scale.KnowsG() ? chosen_ : AccelerationUnit::Counts;
}

QString UnitChoice::UnitLabel(const MeasurementScale& scale) const {
    const AccelerationUnit unit = ShownUnit(scale);
    const QString symbol =
        QString::fromUtf8(UnitSymbol(unit).data(), static_cast<qsizetype>(UnitSymbol(unit).size()));
    if (unit == AccelerationUnit::Counts) {
        return symbol;
    }
    const std::string_view kind = scale.scale.Kind();
    return QStringLiteral("%1 (%2)").arg(
        symbol, QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size())));
}

}  // namespace tarvik::trace

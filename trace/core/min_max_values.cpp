#include "trace/core/min_max_values.h"

#include <algorithm>

#include "sensor/sensor_model.h"

namespace tarvik::trace {

namespace {

// The count that stands for zero; a product of no known model (0 while none is chosen) counts
// from its identifier read as a signed number.
std::int32_t ZeroOfModel(std::uint16_t modelId) {
    if (const std::optional<SensorModel> model = ModelOfProduct(modelId)) {
        return StreamCentreValue(*model);
    }
    return static_cast<std::int16_t>(modelId);
}

}  // namespace

bool MinMaxChanges::Any() const {
    const auto set = [](const std::optional<std::int32_t>& value) { return value.has_value(); };
    return std::any_of(min.begin(), min.end(), set) || std::any_of(max.begin(), max.end(), set);
}

MinMaxChanges MinMaxValues::Count(std::uint16_t x, std::uint16_t y, std::uint16_t z,
                                  std::uint16_t modelId) {
    MinMaxChanges changes;
    if (++reportCounter_ != kExaminedEvery) {
        return changes;
    }
    reportCounter_ = 0;
    const std::int32_t zero = ZeroOfModel(modelId);
    const std::array<std::uint16_t, 3> counts{x, y, z};
    for (std::size_t axis = 0; axis < counts.size(); ++axis) {
        const std::int32_t value = counts[axis] - zero;
        if (value > max_[axis]) {
            max_[axis] = value;
            changes.max[axis] = value;
        }
        if (value < min_[axis]) {
            min_[axis] = value;
            changes.min[axis] = value;
        }
    }
    return changes;
}

}  // namespace tarvik::trace

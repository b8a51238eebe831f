/*
 * Builds the millisecond choices in ascending order: four uneven ones, then nineteen in regular
 * steps.
 */
#include "recorder/core/sampling_interval.h"

namespace tarvik::recorder {

std::vector<int> MillisecondChoices() {
    std::vector<int> choices{0, kShortestSamplingPeriodMs, 16, 25};
    for (int ms = 50; ms <= kLastMillisecondChoice; ms += 50) {
        choices.push_back(ms);
    }
    return choices;
}

}  // namespace tarvik::recorder

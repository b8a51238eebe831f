#pragma once

#include <vector>

// The recorder's sampling interval, set as minutes, seconds and milliseconds.
namespace tarvik::recorder {

// Choices of the minute and second lists: 0 to 59.
inline constexpr int kMinuteOrSecondChoices = 60;

// The shortest period, and the first millisecond choice after 0.
inline constexpr int kShortestSamplingPeriodMs = 8;

// The last choice of the millisecond list.
inline constexpr int kLastMillisecondChoice = 950;

// Choices of the millisecond list in order: 0, 8, 16, 25, then 50 to 950 in steps of 50.
std::vector<int> MillisecondChoices();

// The period in milliseconds; 0 means that no interval was chosen.
constexpr int SamplingPeriodMs(int minutes, int seconds, int milliseconds) {
    return minutes * 60000 + seconds * 1000 + milliseconds;
}

// The longest period the lists offer: 59:59.950, 3,599,950 ms.
inline constexpr int kLongestSamplingPeriodMs = SamplingPeriodMs(
    kMinuteOrSecondChoices - 1, kMinuteOrSecondChoices - 1, kLastMillisecondChoice);

}  // namespace tarvik::recorder

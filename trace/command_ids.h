#pragma once

// Quavern's command numbers: its own from 32778 on, and the usual numbers of New, Open, Save,
// About and Exit. Menu items, toolbar buttons and boxes carry them as their object names.
namespace tarvik::trace {

inline constexpr int kNewCommand = 57600;
inline constexpr int kOpenCommand = 57601;
inline constexpr int kSaveCommand = 57603;
inline constexpr int kAboutCommand = 57664;
inline constexpr int kExitCommand = 57665;

inline constexpr int kSetDeviceCommand = 32778;
inline constexpr int kShowDetailsCommand = 32779;
inline constexpr int kSetRangeCommand = 32780;
inline constexpr int kSetBandwidthCommand = 32781;
inline constexpr int kShowSettingsCommand = 32782;
inline constexpr int kRecordFileCommand = 32783;
inline constexpr int kStartStopCommand = 32784;
inline constexpr int kScreenshotCommand = 32785;
inline constexpr int kShowSpectrumCommand = 32786;
inline constexpr int kShowOverviewCommand = 32787;

}  // namespace tarvik::trace

/*
 * Words a loss of reports with its time of day; only a count of 1 takes the singular, so 0 gives
 * "0 reports".
 */
#include "trace/core/report_loss_text.h"

#include <cstdio>

namespace tarvik::trace {

std::string ReportLossText(std::uint64_t lost, const std::tm& at) {
    char time[16];
    std::snprintf(time, sizeof time, "%.2d:%.2d:%.2d", at.tm_hour, at.tm_min, at.tm_sec);
    return "at least " + std::to_string(lost) + (lost == 1 ? " report" : " reports") + " lost at " +
           time;
}

}  // namespace tarvik::trace

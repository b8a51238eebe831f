/*
 * Takes a batch of stream reports in one call: it waits for the first, then collects those already
 * queued without waiting, up to a limit.
 */
#include "sensor/stream_drain.h"

#include <algorithm>
#include <chrono>

namespace tarvik {

StreamDrain::StreamDrain() {
    taken_.reserve(kMostReportsPerTake);
}

void StreamDrain::SetStream(platform::HidInterface* stream, std::size_t reportLength) {
    stream_ = stream;
    reportLength_ = reportLength;
}

void StreamDrain::DiscardQueued() {
    DiscardQueuedReports(stream_);
}

StreamDrain::Take StreamDrain::TakeReports(std::size_t mostReports) {
    mostReports = std::clamp<std::size_t>(mostReports, 1, kMostReportsPerTake);
    taken_.clear();
    Take take;
    take.fresh = ReadStreamReport(stream_, reportLength_, buffer_, platform::kReadTimeout);
    // Decoded even when the read failed, so the batch holds at least one sample; `fresh` tells
    // whether it is new.
    taken_.push_back(DecodeStreamSample(buffer_));
    if (take.fresh) {
        while (taken_.size() < mostReports) {
            if (!ReadStreamReport(stream_, reportLength_, buffer_, std::chrono::milliseconds(0))) {
                // Stays unset when the limit ends the loop, as more reports may be queued.
                take.emptiedQueue = true;
                break;
            }
            taken_.push_back(DecodeStreamSample(buffer_));
        }
    }
    take.reports = taken_;
    return take;
}

}  // namespace tarvik

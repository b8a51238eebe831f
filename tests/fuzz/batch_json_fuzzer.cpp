// Feeds arbitrary bytes to the reader of the batches a subscriber takes from the broker: besides
// memory faults, catches a batch the checks should have refused and one that does not read back
// as itself once written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mqtt/batch_json.h"
#include "mqtt/serial_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view payload(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto batch = tarvik::mqtt::ReadBatchJson(payload, problem);
    if (!batch) {
        if (problem.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!tarvik::mqtt::IsUsableSerial(batch->serial) || batch->counts.empty() ||
        batch->counts.size() > tarvik::mqtt::kMostReportsPerMessage || batch->firstCounter < 0) {
        std::abort();
    }
    const auto again = tarvik::mqtt::ReadBatchJson(tarvik::mqtt::BatchJson(*batch), problem);
    if (!again || again->counts != batch->counts || again->firstCounter != batch->firstCounter ||
        again->serial != batch->serial || again->rangeText != batch->rangeText) {
        std::abort();
    }
    return 0;
}

/*
 * Walks a HID report descriptor item by item to find the longest input and output report and
 * whether reports carry IDs. Global items change a running state; an Input or Output item then
 * adds that state's size times count to the bit total of the current report ID. Push and Pop save
 * and restore the state, while collections are only counted for balance. Malformed input ends the
 * parse without a result, so totals become byte lengths only once the whole descriptor has been
 * read.
 */
#include "platform/hidapi/report_descriptor.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace tarvik::platform {

namespace {

constexpr std::uint8_t kLongItemPrefix = 0xFE;

// Local items (type 2) match neither value, so the parser steps over them.
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1 };

enum MainTag : std::uint8_t {
    kInput = 0x8,
    kOutput = 0x9,
    kCollection = 0xA,
    kEndCollection = 0xC,
};

enum GlobalTag : std::uint8_t {
    kReportSize = 0x7,
    kReportId = 0x8,
    kReportCount = 0x9,
    kPush = 0xA,
    kPop = 0xB,
};

// The global items that decide report layout; Push and Pop save and restore them together.
struct GlobalState {
    std::uint32_t reportSize = 0;  // bits per field
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

// Most data bits a report may hold so that its length, with the ID byte, fits HidCaps.
constexpr std::uint64_t kMaxReportBits =
    (std::uint64_t{std::numeric_limits<std::uint16_t>::max()} - 1) * 8;

// Data bits declared so far per report ID, for one direction.
using ReportBits = std::array<std::uint64_t, 256>;

// Starts at the last byte, the most significant one: 34 12 gives 0x12, then 0x1234. Empty data
// gives 0, and the value has room for four bytes, the most that a short item carries.
std::uint32_t LittleEndianValue(std::span<const std::uint8_t> data) {
    std::uint32_t value = 0;
    for (std::size_t i = data.size(); i-- > 0;) {
        value = (value << 8) | data[i];
    }
    return value;
}

bool AddField(ReportBits& bits, const GlobalState& state) {
    // Widening one factor first makes this a 64-bit product, which two 32-bit values cannot
    // overflow.
    const std::uint64_t added = std::uint64_t{state.reportSize} * state.reportCount;
    // Bounding the product before adding it keeps the sum from wrapping, since a total already
    // over the limit has ended the parse.
    if (added > kMaxReportBits) {
        return false;
    }
    std::uint64_t& total = bits[state.reportId];
    total += added;
    return total <= kMaxReportBits;
}

std::uint16_t LongestReportLength(const ReportBits& bits) {
    const std::uint64_t longest = *std::max_element(bits.begin(), bits.end());
    if (longest == 0) {
        return 0;
    }
    // Rounds up to whole bytes and adds one for the ID: 12 bits give 19 / 8 = 2, plus 1 = 3. At
    // kMaxReportBits the result is 65535, so the cast loses nothing.
    return static_cast<std::uint16_t>((longest + 7) / 8 + 1);
}

}  // namespace

std::optional<InterfaceReports> ParseReportDescriptor(std::span<const std::uint8_t> descriptor) {
    ReportBits inputBits{};
    ReportBits outputBits{};
    GlobalState state;
    std::vector<GlobalState> pushed;
    std::size_t openCollections = 0;
    bool sawCollection = false;
    bool numbered = false;

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            // Long items carry no layout we use: skip header (prefix, size, tag) and data.
            if (descriptor.size() - pos < 3) {
                return std::nullopt;
            }
            const std::size_t dataSize = descriptor[pos + 1];
            // Compares with what is left rather than adding to pos; the check above ensures that
            // the subtraction cannot wrap.
            if (descriptor.size() - pos - 3 < dataSize) {
                return std::nullopt;
            }
            pos += 3 + dataSize;
            continue;
        }
        const std::size_t sizeCode = prefix & 0x03;
        // Size code 3 stands for four data bytes. Prefix 0x75, for example, splits into size code
        // 1, type 1 and tag 7: a Report Size item with one data byte.
        const std::size_t dataSize = sizeCode == 3 ? 4 : sizeCode;
        if (descriptor.size() - pos - 1 < dataSize) {
            return std::nullopt;
        }
        const std::uint32_t value = LittleEndianValue(descriptor.subspan(pos + 1, dataSize));
        const std::uint8_t type = (prefix >> 2) & 0x03;
        const std::uint8_t tag = prefix >> 4;
        pos += 1 + dataSize;

        if (type == kMain) {
            switch (tag) {
                // The item's flag bits are not looked at, so constant padding counts toward the
                // length just as data does.
                case kInput:
                    if (!AddField(inputBits, state)) {
                        return std::nullopt;
                    }
                    break;
                case kOutput:
                    if (!AddField(outputBits, state)) {
                        return std::nullopt;
                    }
                    break;
                case kCollection:
                    ++openCollections;
                    sawCollection = true;
                    break;
                case kEndCollection:
                    // An end without an open collection is malformed, and decrementing zero would
                    // wrap the unsigned counter.
                    if (openCollections == 0) {
                        return std::nullopt;
                    }
                    --openCollections;
                    break;
                default:
                    break;
            }
        } else if (type == kGlobal) {
            switch (tag) {
                case kReportSize:
                    state.reportSize = value;
                    break;
                case kReportCount:
                    state.reportCount = value;
                    break;
                case kReportId:
                    // 0 is reserved for devices without numbered reports.
                    if (value == 0 || value > 0xFF) {
                        return std::nullopt;
                    }
                    // Later fields count toward this ID; one that was used before goes on adding
                    // to its earlier total.
                    state.reportId = static_cast<std::uint8_t>(value);
                    numbered = true;
                    break;
                case kPush:
                    pushed.push_back(state);
                    break;
                case kPop:
                    if (pushed.empty()) {
                        return std::nullopt;
                    }
                    // This brings back the saved report ID as well, but `numbered` lies outside
                    // the state and stays set.
                    state = pushed.back();
                    pushed.pop_back();
                    break;
                default:
                    break;
            }
        }
    }
    // Every HID interface declares at least one collection, and closes all it opens.
    if (!sawCollection || openCollections != 0) {
        return std::nullopt;
    }
    InterfaceReports summary;
    summary.caps.inputReportByteLength = LongestReportLength(inputBits);
    summary.caps.outputReportByteLength = LongestReportLength(outputBits);
    summary.numberedReports = numbered;
    return summary;
}

}  // namespace tarvik::platform

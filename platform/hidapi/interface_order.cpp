#include "platform/hidapi/interface_order.h"

#include <cctype>

namespace tarvik::platform {

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The digit run at the start of `text`, without its leading zeros.
std::string_view Number(std::string_view text, std::size_t& length) {
    length = 0;
    while (length < text.size() && IsDigit(text[length])) {
        ++length;
    }
    std::string_view digits = text.substr(0, length);
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits;
}

// Negative, zero or positive as `a` sorts before, with or after `b`, numbers by value.
int CompareNatural(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty()) {
        if (IsDigit(a.front()) && IsDigit(b.front())) {
            std::size_t lengthA = 0;
            std::size_t lengthB = 0;
            const std::string_view numberA = Number(a, lengthA);
            const std::string_view numberB = Number(b, lengthB);
            if (numberA.size() != numberB.size()) {
                return numberA.size() < numberB.size() ? -1 : 1;
            }
            if (const int order = numberA.compare(numberB); order != 0) {
                return order;
            }
            a.remove_prefix(lengthA);
            b.remove_prefix(lengthB);
            continue;
        }
        if (a.front() != b.front()) {
            return a.front() < b.front() ? -1 : 1;
        }
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    return a.empty() ? (b.empty() ? 0 : -1) : 1;
}

}  // namespace

bool InterfacePathLess(std::string_view a, std::string_view b) {
    const int order = CompareNatural(a, b);
    // Paths that differ only in leading zeros still get one fixed order.
    return order < 0 || (order == 0 && a < b);
}

}  // namespace tarvik::platform

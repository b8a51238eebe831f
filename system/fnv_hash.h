#pragma once

#include <cstdint>
#include <string_view>

namespace tarvik::system {

// FNV-1a, 64 bits: tells our own files' bytes apart from damaged or other ones. No defence
// against a crafted file: whatever such a file holds must still be checked before it is used.
class FnvHash {
  public:
    void Add(std::string_view bytes) {
        for (const char byte : bytes) {
            value_ = (value_ ^ static_cast<unsigned char>(byte)) * 0x100000001b3ULL;
        }
    }
    std::uint64_t Value() const { return value_; }

  private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace tarvik::system

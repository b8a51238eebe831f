#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace tarvik::testing {

// A fresh directory removed with everything in it at the end of the test.
class TempDir {
  public:
    // A name nobody holds yet, made by this call (create_directory tells whether it did).
    TempDir() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("tarvik-test-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// How many entries `folder` holds, hidden ones too.
inline std::size_t FilesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ASCII text of a UTF-16LE file, or "<not UTF-16LE ASCII>" when a byte pair is not one.
inline std::string ReadUtf16LeAscii(const std::filesystem::path& path) {
    const std::string bytes = ReadBytes(path);
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i + 1] != '\0' || static_cast<unsigned char>(bytes[i]) > 0x7F) {
            return "<not UTF-16LE ASCII>";
        }
        text.push_back(bytes[i]);
    }
    if (bytes.size() % 2 != 0) {
        return "<odd length>";
    }
    return text;
}

}  // namespace tarvik::testing

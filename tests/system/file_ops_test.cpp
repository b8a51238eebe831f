#include "system/file_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "system/last_error.h"

namespace tarvik {
namespace {

// Takes at most `perWrite` bytes a write into `file` until `room` is used up; then a full disk,
// or with `silentWhenFull` a write that takes nothing and says nothing.
class ScriptedWrites final : public system::FileOps {
  public:
    ScriptedWrites(std::size_t perWrite, std::size_t room, bool silentWhenFull)
        : perWrite_(perWrite), room_(room), silentWhenFull_(silentWhenFull) {}

    std::error_code Write(int /*fd*/, std::string_view bytes, std::size_t& written) override {
        written = std::min({bytes.size(), perWrite_, room_ - file.size()});
        file += bytes.substr(0, written);
        ++writes;
        return written == 0 && !silentWhenFull_ ? system::ErrnoError(ENOSPC) : std::error_code();
    }
    std::error_code SyncData(int /*fd*/) override { return {}; }
    std::error_code Truncate(int /*fd*/, std::uint64_t /*length*/) override { return {}; }

    std::string file;
    int writes = 0;

  private:
    std::size_t perWrite_;
    std::size_t room_;
    bool silentWhenFull_;
};

TEST(WriteAllTest, WritesUntilAllIsWrittenOrAWriteFails) {
    const struct {
        std::size_t perWrite;
        std::size_t room;
        bool silentWhenFull;
        std::optional<std::errc> failure;
        std::size_t written;
    } cases[] = {
        {3, 100, false, std::nullopt, 10},  // short writes
        {100, 4, false, std::errc::no_space_on_device, 4},
        {3, 4, true, std::errc::io_error, 4},  // ends instead of trying for ever
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        ScriptedWrites ops(c.perWrite, c.room, c.silentWhenFull);
        std::size_t written = 99;
        const std::error_code error = system::WriteAll(ops, 0, "0123456789", written);
        EXPECT_EQ(
            error ? std::optional<std::errc>(static_cast<std::errc>(error.value())) : std::nullopt,
            c.failure);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(ops.file, std::string("0123456789").substr(0, c.written));
        EXPECT_LT(ops.writes, 10);
    }
}

}  // namespace
}  // namespace tarvik

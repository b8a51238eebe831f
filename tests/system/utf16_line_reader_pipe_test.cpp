// The reader on a FIFO, whose reads bring what the writer has written so far: POSIX's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "system/utf16_line_reader.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_lines.h"

namespace tarvik {
namespace {

using testing::TempDir;

TEST(Utf16LineReaderPipeTest, AReadThatBringsOneByteIsNotTheEndOfTheText) {
    TempDir dir;
    const std::string fifo = (dir / "lines.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // "ab\ncd\r\ne" in UTF-16LE, one byte at a time with pauses, so that each read the reader
    // makes brings a single byte: half a code unit.
    const std::string bytes("a\0b\0\n\0c\0d\0\r\0\n\0e\0", 16);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        for (const char byte : bytes) {
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            ASSERT_EQ(::write(fd, &byte, 1), 1);
        }
        ::close(fd);
    });
    system::Utf16LineReader reader =
        system::Utf16LineReader::FromFile(fifo, system::Utf16LineReader::kDefaultMaxLineUnits,
                                          system::Utf16LineReader::HeldFile::Read);
    const std::vector<std::u16string> lines = testing::ReadAllLines(reader);
    writer.join();
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"ab", u"cd", u"e"}));
    EXPECT_FALSE(reader.Error());
}

}  // namespace
}  // namespace tarvik

/*
 * Checks how the reader splits UTF-16LE text into lines, both from bytes in memory and from files.
 * Most cases go through ReadAllLines, which joins pieces until one ends the line, so the expected
 * lines do not depend on the piece size; one test calls NextPiece itself to see the piece borders.
 * The file tests compare a file with its own bytes and check which error a file that cannot be
 * read leaves behind.
 */
#include "system/utf16_line_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "system/utf16_text_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/utf16_lines.h"

namespace tarvik {
namespace {

using testing::ReadAllLines;
using testing::TempDir;
using Lines = std::vector<std::u16string>;

// Writes each unit low byte first, so a line feed becomes 0A 00. Surrogates are not checked, which
// lets the cases below hold lone ones.
std::string Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// maxLineUnits bounds each piece, not the lines returned, because the pieces are joined again.
Lines LinesOfBytes(std::string_view bytes, std::size_t maxLineUnits) {
    system::Utf16LineReader reader = system::Utf16LineReader::FromBytes(bytes, maxLineUnits);
    return ReadAllLines(reader);
}

TEST(Utf16LineReaderTest, SplitsAtLineFeedsAndKeepsWhatIsNotALineEnd) {
    // A line ends at LF and loses one CR directly before it; any other CR stays. What follows the
    // last LF is a line only if it holds a whole code unit, and an odd last byte is dropped. In
    // the last case the bytes 0A 20 20 0A are the units 200A and 0A20, so neither 0A is a line
    // feed.
    const struct {
        const char* what;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"empty", "", {}},
        {"CR LF", Le(u"a;\r\nb;\r\n"), {u"a;", u"b;"}},
        {"bare LF", Le(u"a\nb\n"), {u"a", u"b"}},
        {"mixed, with empty lines", Le(u"a\r\n\nb\r\n\r\n"), {u"a", u"", u"b", u""}},
        {"no final line end", Le(u"---BEGIN---\r\n---END---"), {u"---BEGIN---", u"---END---"}},
        {"CR alone inside a line", Le(u"a\rb\r\n"), {u"a\rb"}},
        {"CR alone at the end", Le(u"a\r"), {u"a\r"}},
        {"only a line end", Le(u"\r\n"), {u""}},
        {"odd byte after a line end", Le(u"ab\r\n") + "c", {u"ab"}},
        {"odd byte inside the last line", Le(u"ab") + "c", {u"ab"}},
        {"a single byte", "c", {}},
        {"lone high surrogate", Le(u"x\xD83D;\r\n"), {u"x\xD83D;"}},
        {"lone low surrogate", Le(u"\xDE00\n"), {u"\xDE00"}},
        {"surrogate pair", Le(u"😀\n"), {u"😀"}},
        {"high surrogate before the line end", Le(u"\xD83D\r\nz"), {u"\xD83D", u"z"}},
        {"LF only as a whole code unit", std::string("\x0A\x20\x20\x0A", 4), {u"\x200A\x0A20"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinesOfBytes(c.bytes, system::Utf16LineReader::kDefaultMaxLineUnits), c.lines)
            << c.what;
    }
}

TEST(Utf16LineReaderTest, ALongLineComesInBoundedPiecesThatMakeItWhole) {
    const std::string bytes = Le(u"abcdefg\r\ngh\r\n");
    system::Utf16LineReader reader = system::Utf16LineReader::FromBytes(bytes, 3);
    std::vector<std::pair<std::u16string, bool>> pieces;
    while (const auto piece = reader.NextPiece()) {
        pieces.emplace_back(piece->units, piece->endsLine);
    }
    // Seven units at three a piece come as 3, 3 and 1, and only the piece that completes the line
    // has endsLine set. The next line starts a new piece.
    EXPECT_EQ(pieces, (std::vector<std::pair<std::u16string, bool>>{
                          {u"abc", false}, {u"def", false}, {u"g", true}, {u"gh", true}}));

    // A CR that fills a piece still goes with the LF behind it, and stays in the line otherwise.
    const struct {
        std::u16string text;
        Lines lines;
    } cases[] = {
        {u"ab\r\ncd", {u"ab", u"cd"}}, {u"abc\r\nd", {u"abc", u"d"}}, {u"ab\rc\n", {u"ab\rc"}},
        {u"ab\r", {u"ab\r"}},          {u"a\r\r\r\n", {u"a\r\r"}},
    };
    for (const auto& c : cases) {
        // The limits shift where the CR falls: in "ab\r\ncd" it is the first unit beyond a limit
        // of 2 but the last one within a limit of 3.
        for (std::size_t max : {2u, 3u, 4u}) {
            EXPECT_EQ(LinesOfBytes(Le(c.text), max), c.lines) << max;
        }
    }
}

TEST(Utf16LineReaderTest, AFileGivesTheSameLinesAsItsBytesAcrossItsReadPieces) {
    TempDir dir;
    const auto path = dir / "long.csv";
    std::string bytes;
    // Each line has 8 to 14 units, line end included, so 16 to 28 bytes; the whole text is about
    // 660,000 bytes.
    for (int i = 0; i < 30000; ++i) {
        // Lines of odd and even lengths, so line ends fall on both sides of piece borders.
        bytes += Le(u"line " + std::u16string(static_cast<std::size_t>(i % 7), u'ß') + u";\r\n");
    }
    // Half a code unit after the last line end adds no line and is no error, so the count below
    // stays at 30000.
    bytes += "x";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // reader opens it.
    std::ofstream(path, std::ios::binary) << bytes;

    system::Utf16LineReader reader = system::Utf16LineReader::FromFile(path);
    const Lines fromFile = ReadAllLines(reader);
    EXPECT_FALSE(reader.Error());
    EXPECT_EQ(fromFile.size(), 30000u);
    EXPECT_EQ(fromFile, LinesOfBytes(bytes, system::Utf16LineReader::kDefaultMaxLineUnits));
}

TEST(Utf16LineReaderTest, AFileThatIsMissingOrHeldByAWriterGivesNoLinesAndTellsWhy) {
    TempDir dir;
    // FromFile returns a reader even when the file is missing. The first NextPiece then gives
    // nothing, and Error tells this apart from an empty file.
    system::Utf16LineReader missing = system::Utf16LineReader::FromFile(dir / "missing.csv");
    EXPECT_FALSE(missing.NextPiece());
    EXPECT_EQ(missing.Error(), std::errc::no_such_file_or_directory);

    const auto path = dir / "live.csv";
    system::Utf16TextWriter writer(system::SyncPolicy::EveryLine);
    // Create returns an error code, so false means success. The writer holds the file from here
    // until its Close below.
    ASSERT_FALSE(writer.Create(path, "---INFO---\r\n"));
    system::Utf16LineReader held = system::Utf16LineReader::FromFile(path);
    EXPECT_FALSE(held.NextPiece());
    EXPECT_EQ(held.Error(), std::errc::operation_would_block);
    // Unless the writer is the reader's own program.
    system::Utf16LineReader own =
        system::Utf16LineReader::FromFile(path, system::Utf16LineReader::kDefaultMaxLineUnits,
                                          system::Utf16LineReader::HeldFile::Read);
    EXPECT_EQ(ReadAllLines(own), Lines{u"---INFO---"});
    ASSERT_FALSE(writer.Close());

    // The hold ended with Close, so the default way of opening now works too.
    system::Utf16LineReader closed = system::Utf16LineReader::FromFile(path);
    EXPECT_EQ(ReadAllLines(closed), Lines{u"---INFO---"});
}

}  // namespace
}  // namespace tarvik

/*
 * Checks the cache that spares a report log from being indexed again. Loading alone tells whether
 * a cache is accepted; loading or indexing falls back to reading the log and then tries to save a
 * new cache, first beside the log and otherwise in the user's cache folder. The tests spoil the
 * cache or its places in turn and compare the resulting index with one made directly from the log.
 * A failure to save must not become a failure to index.
 */
#include "report_log/report_log_index_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "system/fnv_hash.h"
#include "tests/support/generated_report_log.h"
#include "tests/support/temp_dir.h"

namespace tarvik::report_log {
namespace {

using testing::GeneratedReportLog;
using testing::TempDir;

// The value shifts the counts, so logs written with different values differ in content even when
// they hold equally many reports.
void WriteLog(const std::filesystem::path& path, int reports, int value) {
    GeneratedReportLog log(path);
    log.Begin();
    for (int i = 0; i < reports; ++i) {
        log.Add({static_cast<std::uint16_t>(8192 + value + i % 50), 8192, 8192, 0});
    }
    log.End();
}

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The cache's bytes with a new checksum, as a cache of another version would carry.
std::string Resealed(std::string bytes) {
    // The last 8 bytes are the checksum over everything before them, stored in the machine's own
    // byte order. The input must be at least that long. With the sum made right again, a cache can
    // only be turned down for what it contains.
    system::FnvHash hash;
    hash.Add(std::string_view(bytes).substr(0, bytes.size() - 8));
    const std::uint64_t sum = hash.Value();
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    return bytes;
}

// Each cache is used as it stands or ignored; an ignored one is rebuilt, never trusted.
TEST(ReportLogIndexCacheTest, OnlyACacheOfTheLogAsItIsNowIsUsed) {
    TempDir dir;
    const auto log = dir / "day.csv";
    const auto other = dir / "other.csv";
    const IndexCachePlaces places = IndexCachePlacesOf(log, dir / "user-cache");
    const IndexCachePlaces otherPlaces = IndexCachePlacesOf(other, dir / "user-cache");
    EXPECT_EQ(places.beside, dir / ".day.csv.overview");

    const struct {
        const char* what;
        // Changes the log or its cache after a fresh cache was made.
        std::function<void()> change;
        bool used;
    } cases[] = {
        {"fresh", [] {}, true},
        {"stale size", [&] { std::ofstream(log, std::ios::app) << "x\0"; }, false},
        {"stale time",
         [&] {
             // Content and size stay the same and only the time moves, and it moves back, so a
             // check for a log newer than its cache would miss this.
             std::filesystem::last_write_time(
                 log, std::filesystem::last_write_time(log) - std::chrono::seconds(5));
         },
         false},
        {"truncated",
         [&] {
             const std::string bytes = Bytes(places.beside);
             Put(places.beside, bytes.substr(0, bytes.size() / 2));
         },
         false},
        {"a bit flipped",
         [&] {
             // The old checksum is left in place here, unlike in the cases that reseal the bytes.
             std::string bytes = Bytes(places.beside);
             bytes[bytes.size() / 3] ^= 0x10;
             Put(places.beside, bytes);
         },
         false},
        {"another version",
         [&] {
             std::string bytes = Bytes(places.beside);
             bytes[8] = 2;  // the version, after the magic
             Put(places.beside, Resealed(bytes));
         },
         false},
        {"another file's",
         [&] {
             // The copied cache is whole and its checksum is right, but it describes other.csv;
             // only what it records about its log can give it away.
             WriteLog(other, 3000, 7);
             IndexedLog indexed;
             ASSERT_FALSE(LoadOrIndexReportLog(other, otherPlaces, indexed));
             std::filesystem::copy_file(otherPlaces.beside, places.beside,
                                        std::filesystem::copy_options::overwrite_existing);
         },
         false},
        {"parts that do not fit",
         [&] {
             std::string bytes = Bytes(places.beside);
             // The report count, after magic, version, the name and five numbers.
             const std::size_t at = 8 + 4 + 8 + log.string().size() + 5 * 8;
             // For a path of 20 characters the offset is 8 + 4 + 8 + 20 + 40 = 80. Where numbers
             // are stored low byte first, the count goes from 3000 to 3001 and no longer agrees
             // with the rest.
             bytes[at] ^= 1;
             Put(places.beside, Resealed(bytes));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLog(log, 3000, 1);
        IndexedLog fresh;
        ASSERT_FALSE(LoadOrIndexReportLog(log, places, fresh));
        ASSERT_TRUE(std::filesystem::exists(places.beside));
        c.change();
        // Has to come before the next call that may index, because that call replaces a cache it
        // cannot use and would hide the answer.
        EXPECT_EQ(LoadIndexCache(log, places).has_value(), c.used);

        IndexedLog again;
        ASSERT_FALSE(LoadOrIndexReportLog(log, places, again));
        IndexedLog direct;
        ASSERT_FALSE(IndexReportLog(log, direct));
        EXPECT_EQ(again.index, direct.index) << "rebuilt where not used";
        EXPECT_TRUE(LoadIndexCache(log, places).has_value()) << "and cached again";
        // The next case must start without a cache, so that its first call makes a fresh one for
        // the rewritten log.
        std::filesystem::remove(places.beside);
    }
}

TEST(ReportLogIndexCacheTest, WhereTheLogsFolderCannotBeWrittenTheUsersCacheFolderTakesIt) {
    TempDir dir;
    const auto log = dir / "day.csv";
    WriteLog(log, 2000, 3);
    // A regular file where the folder should be: no one can write beside the log there.
    const auto notAFolder = dir / "file";
    // Taking away write permission would not stop a test run as root, but no user can create a
    // file below a regular file.
    Put(notAFolder, "x");
    IndexCachePlaces places{notAFolder / ".day.csv.overview", dir / "cache" / "tarvik" / "x.bin"};

    IndexedLog indexed;
    ASSERT_FALSE(LoadOrIndexReportLog(log, places, indexed));
    // The folders under the user's cache place were not made by this test, so saving has to create
    // them.
    EXPECT_TRUE(std::filesystem::exists(*places.userCache));
    EXPECT_TRUE(LoadIndexCache(log, places).has_value());

    // Neither place: the index works all the same, only made anew each time.
    places.userCache = notAFolder / "cache.bin";
    IndexedLog uncached;
    EXPECT_FALSE(LoadOrIndexReportLog(log, places, uncached));
    EXPECT_EQ(uncached.index, indexed.index);
    // Saving by itself does report the failure that the call above leaves out of its result.
    EXPECT_NE(SaveIndexCache(log, places, indexed), std::error_code());
}

TEST(ReportLogIndexCacheTest, ALinkWhereTheCacheGoesIsNeverWrittenThrough) {
    TempDir dir;
    const auto log = dir / "day.csv";
    WriteLog(log, 500, 3);
    const auto victim = dir / "victim.txt";
    Put(victim, "keep me");
    // No user folder is given, so the place beside the log, where the link is put, is the one to
    // be tried.
    IndexCachePlaces places = IndexCachePlacesOf(log, std::nullopt);
    std::filesystem::create_symlink(victim, places.beside);
    IndexedLog indexed;
    EXPECT_FALSE(LoadOrIndexReportLog(log, places, indexed));
    EXPECT_EQ(Bytes(victim), "keep me");
}

TEST(ReportLogIndexCacheTest, TheUsersCacheFolderFollowsTheEnvironment) {
    EXPECT_EQ(UserCacheFolder("/x/cache", "/home/u"), std::filesystem::path("/x/cache/tarvik"));
    EXPECT_EQ(UserCacheFolder(nullptr, "/home/u"), std::filesystem::path("/home/u/.cache/tarvik"));
    // A relative cache folder is treated as if it were not set, since it would depend on the
    // working directory. With neither folder known there is no user cache at all.
    EXPECT_EQ(UserCacheFolder("relative", "/home/u"),
              std::filesystem::path("/home/u/.cache/tarvik"));
    EXPECT_FALSE(UserCacheFolder(nullptr, nullptr));
}

}  // namespace
}  // namespace tarvik::report_log

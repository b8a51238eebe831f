// Symbolic links and POSIX permissions: MinGW's std::filesystem on Windows makes no links, so
// these run on POSIX only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "report_log/report_log_reader.h"
#include "report_log/report_log_save.h"
#include "tests/support/temp_dir.h"

namespace tarvik::report_log {
namespace {

using testing::TempDir;

TEST(ReportLogSaveTest, SaveReplacesTheFileALinkLeadsToAndKeepsItsPermissions) {
    TempDir dir;
    const auto real = dir / "real.csv";
    const auto link = dir / "link.csv";
    std::ofstream(real) << "earlier";
    // Read access for the group and none for others differs from the usual defaults, so a file
    // newly made in place of this one would show it if its permissions were not carried over.
    std::filesystem::permissions(real, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    // A relative target is resolved from the directory of the link, not from the working
    // directory.
    std::filesystem::create_symlink("real.csv", link);
    ASSERT_FALSE(SaveReportLog(link, {}, ReportArray{}));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadReportLogFile(real).dataLines, kReportStoreSize);
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

TEST(ReportLogSaveTest, SaveThroughADanglingLinkOrAChainOfLinksWritesWhereTheyLead) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink("sub/new.csv", dir / "dangling.csv");
    // The chain runs from chain.csv over dangling.csv to sub/new.csv, which does not exist yet.
    // The save has to follow both links and create the file in sub.
    std::filesystem::create_symlink("dangling.csv", dir / "chain.csv");
    std::filesystem::create_symlink("loop.csv", dir / "loop.csv");

    ASSERT_FALSE(SaveReportLog(dir / "chain.csv", {}, ReportArray{}));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "chain.csv"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.csv"));
    EXPECT_EQ(ReadReportLogFile(dir / "sub" / "new.csv").dataLines, kReportStoreSize);

    // A link to itself never reaches a file, so the save must give an error and leave the link in
    // place, not replace it with a regular file.
    EXPECT_EQ(SaveReportLog(dir / "loop.csv", {}, ReportArray{}),
              std::errc::too_many_symbolic_link_levels);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop.csv"));
}

}  // namespace
}  // namespace tarvik::report_log

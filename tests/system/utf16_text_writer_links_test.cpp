// Symbolic links: MinGW's std::filesystem on Windows makes none, so this runs on POSIX only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "system/utf16_text_writer.h"
#include "tests/support/temp_dir.h"
#include "tests/system/utf16_text_writer_texts.h"

namespace tarvik {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// The three names stand for a regular file, a link to it and a link to nothing. Refuse has to turn
// down each of them because the name itself is taken, whatever a link points at, and the writer
// must stay closed afterwards.
TEST(Utf16TextWriterTest, RefusingAnExistingFileLeavesWhateverHasTheNameUntouched) {
    TempDir dir;
    std::ofstream(dir / "file.csv") << "earlier contents";
    std::filesystem::create_symlink(dir / "file.csv", dir / "link.csv");
    // The target is left missing on purpose: a create that followed this link would succeed and
    // make nowhere.csv.
    std::filesystem::create_symlink(dir / "nowhere.csv", dir / "dangling.csv");
    for (const std::string name : {"file.csv", "link.csv", "dangling.csv"}) {
        system::Utf16TextWriter writer(system::SyncPolicy::EveryLine);
        EXPECT_EQ(writer.Create(dir / name, kHeader, system::ExistingFile::Refuse),
                  std::errc::file_exists)
            << name;
        EXPECT_FALSE(writer.IsOpen()) << name;
    }
    EXPECT_EQ(ReadBytes(dir / "file.csv"), "earlier contents");
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.csv")) << "a link is not followed";

    // A free name under the same mode succeeds, so the refusals above come from the names and not
    // from Refuse itself.
    system::Utf16TextWriter writer(system::SyncPolicy::EveryLine);
    ASSERT_FALSE(writer.Create(dir / "new.csv", kHeader, system::ExistingFile::Refuse));
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(ReadBytes(dir / "new.csv").size(), kHeaderBytes);
}

}  // namespace
}  // namespace tarvik

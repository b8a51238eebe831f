/*
 * Checks how a chosen name becomes a screenshot path and how an image is saved in the format its
 * extension names. The saving tests write a trace surface into a temporary folder, then look at
 * the returned failure text, the bytes on disk and the number of files. An empty optional means
 * success. Counting the files shows that neither a refused nor a failed save leaves anything extra
 * behind.
 */
#include "trace/display/image_file.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/temp_dir.h"
#include "trace/display/trace_surface.h"

namespace tarvik::trace {
namespace {

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// An existing extension stays even if it names no image format: "/tmp/my.trace" passes through
// here, and it is SaveImageByExtension that refuses it.
TEST(ImageFileTest, JpgIsAppendedOnlyToANameWithoutExtension) {
    struct Case {
        const char* chosen;
        const char* path;
    };
    const Case cases[] = {
        {"/tmp/trace", "/tmp/trace.jpg"},
        {"/tmp/run.v2/trace", "/tmp/run.v2/trace.jpg"},  // a dot in a folder is no extension
        {"/tmp/trace.JPG", "/tmp/trace.JPG"},
        {"/tmp/my.trace", "/tmp/my.trace"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenshotPath(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.path))
            << c.chosen;
    }
}

TEST(ImageFileTest, TheExtensionChoosesTheFormatWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* format;  // as QImageReader names it
        // The first bytes of the file, which show the format independently of its name. In
        // "\x89PNG" the hex escape ends before P, since P is no hex digit.
        std::string magic;
    };
    const Case cases[] = {
        {"trace.jpg", "jpeg", "\xFF\xD8\xFF"},
        {"trace.JPG", "jpeg", "\xFF\xD8\xFF"},
        {"trace.png", "png", "\x89PNG"},
        {"trace.Bmp", "bmp", "BM"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that the file count below sees this case's file alone.
        const testing::TempDir dir;
        const std::filesystem::path path = dir / c.name;
        ASSERT_EQ(SaveImageByExtension(MakeTraceSurface(), Text(path)), std::nullopt) << c.name;

        EXPECT_EQ(testing::ReadBytes(path).substr(0, c.magic.size()), c.magic) << c.name;
        QImageReader reader(Text(path));
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        EXPECT_EQ(reader.size(), QSize(kTraceSurfaceWidth, kTraceSurfaceHeight)) << c.name;
        EXPECT_EQ(testing::FilesIn(dir.Path()), 1u) << c.name << ": no temporary file left";
    }
}

TEST(ImageFileTest, AnExtensionWithoutImageFormatWritesNothing) {
    const testing::TempDir dir;
    EXPECT_EQ(SaveImageByExtension(MakeTraceSurface(), Text(dir / "my.trace")),
              QStringLiteral("No image format for \".trace\""));
    EXPECT_EQ(testing::FilesIn(dir.Path()), 0u);
}

TEST(ImageFileTest, AFailedWriteLeavesTheEarlierFileAsItWas) {
    const testing::TempDir dir;
    const std::filesystem::path path = dir / "shot.png";
    // Without a first successful save there would be no earlier file to preserve.
    ASSERT_EQ(SaveImageByExtension(MakeTraceSurface(), Text(path)), std::nullopt);
    const std::string earlier = testing::ReadBytes(path);

    // The encoder refuses an empty image once the file is open.
    const std::optional<QString> failure = SaveImageByExtension(QImage(), Text(path));
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->isEmpty());
    // Equal bytes show that the old file was not truncated or replaced, and the count of one that
    // no partial file lies beside it.
    EXPECT_EQ(testing::ReadBytes(path), earlier);
    EXPECT_EQ(testing::FilesIn(dir.Path()), 1u);
}

}  // namespace
}  // namespace tarvik::trace

/*
 * Checks that a path gets .csv when the chosen name lacks an extension, while the pane text shows
 * the name as chosen, without folders.
 */
#include "trace/core/report_log_name.h"

#include <gtest/gtest.h>

namespace tarvik::trace {
namespace {

TEST(ReportLogNameTest, ChosenNameGetsCsvOnlyWithoutAnExtension) {
    struct Case {
        const char* chosen;
        const char* path;
        const char* pane;
    };
    // The dot in the folder v1.2 is no extension, so its run still gets .csv.
    const Case cases[] = {
        {"/data/run", "/data/run.csv", "File: run"},
        {"/data/run.txt", "/data/run.txt", "File: run.txt"},
        {"/data/run.csv", "/data/run.csv", "File: run.csv"},
        {"/data/v1.2/run", "/data/v1.2/run.csv", "File: run"},
        {"run", "run.csv", "File: run"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportLogPath(c.chosen), c.path);
        EXPECT_EQ(RecordFilePaneText(c.chosen), c.pane);
    }
}

}  // namespace
}  // namespace tarvik::trace

#pragma once

#include <QStringList>

#include "trace/image_request.h"

// quavern LOGFILE --image FILE: the picture the window would show after opening the log; and
// --overview-image FILE, the Overview window's picture of the whole log.
namespace tarvik::trace {

// What drawing the picture came to: the program's exit code, and what it tells on standard
// error, one text per message, each line of a text ending in LF.
struct ImageOutcome {
    int exitCode = 0;
    QStringList told;
};

// Reads the log as Open does and tells what Open's message boxes would: a log that cannot be
// read, or that holds no reports, fails and writes no picture; more data lines than the store
// holds are the warning, and the picture shows the ones Open keeps. Needs a QGuiApplication.
ImageOutcome WriteImageOfReportLog(const ImageRequest& request);

// quavern LOGFILE --overview-image FILE: the Overview of the whole log, indexed (and cached) as
// the window indexes it. A log that cannot be read, or that holds no reports, fails as above.
ImageOutcome WriteOverviewImageOfReportLog(const ImageRequest& request);

}  // namespace tarvik::trace

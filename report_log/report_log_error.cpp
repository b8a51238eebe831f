/*
 * Ties ReportLogError to std::error_code, so these failures travel and print like the system's
 * own.
 */
#include "report_log/report_log_error.h"

#include <string>

namespace tarvik::report_log {

namespace {

class ReportLogErrorCategory : public std::error_category {
  public:
    const char* name() const noexcept override { return "report log"; }
    std::string message(int value) const override {
        switch (static_cast<ReportLogError>(value)) {
            case ReportLogError::NotARegularFile:
                return "It is not a regular file.";
            case ReportLogError::ChangedSinceIndexed:
                return "It has changed since its overview was made.";
        }
        // An error_code can carry any int, so values outside the enum still get a text.
        return "Unknown report log error.";
    }
};

}  // namespace

std::error_code make_error_code(ReportLogError error) {
    // One object for all calls, because error codes compare their categories by address.
    static const ReportLogErrorCategory category;
    return {static_cast<int>(error), category};
}

}  // namespace tarvik::report_log

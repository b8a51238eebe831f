/*
 * Points TZ at UTC, then has tzset apply it.
 */
#include <cstdlib>
#include <ctime>

#include "tests/support/utc_time_zone.h"

namespace tarvik::testing {

void UseUtcAsLocalTime() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

}  // namespace tarvik::testing

/*
 * Points TZ at UTC, then has _tzset apply it.
 */
#include <cstdlib>
#include <ctime>

#include "tests/support/utc_time_zone.h"

namespace tarvik::testing {

void UseUtcAsLocalTime() {
    ::_putenv_s("TZ", "UTC");
    ::_tzset();
}

}  // namespace tarvik::testing

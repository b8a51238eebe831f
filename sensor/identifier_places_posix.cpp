/*
 * Passes three environment variables to the three-argument overload, which handles getenv's null
 * for an unset one.
 */
#include <cstdlib>

#include "sensor/identifier_loading.h"

namespace tarvik {

IdentifierPlaces StandardIdentifierPlaces() {
    return StandardIdentifierPlaces(std::getenv("TARVIK_SENSORS_CONF"),
                                    std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace tarvik

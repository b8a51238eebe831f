/*
 * Checks how broker URLs are split into TLS flag, host and port, and that malformed ones are
 * refused with a message. Both tests walk a table and name the URL in each failure.
 */
#include <gtest/gtest.h>

#include "mqtt/broker_address.h"

namespace tarvik::mqtt {
namespace {

TEST(BrokerAddressTest, ReadsSchemesHostsAndPorts) {
    struct Case {
        const char* url;
        bool tls;
        const char* host;
        int port;
    };
    // Without a port, mqtt takes 1883 and mqtts 8883. One trailing slash is accepted, and the
    // brackets that keep an IPv6 address's colons apart from the port are not part of the host.
    for (const Case& c : {Case{"mqtt://broker.example", false, "broker.example", 1883},
                          Case{"mqtts://broker.example", true, "broker.example", 8883},
                          Case{"mqtt://127.0.0.1:1884/", false, "127.0.0.1", 1884},
                          Case{"mqtts://[::1]:8884", true, "::1", 8884},
                          Case{"mqtt://[fe80::1]", false, "fe80::1", 1883}}) {
        std::string problem;
        const auto address = ParseBrokerAddress(c.url, problem);
        ASSERT_TRUE(address) << c.url << ": " << problem;
        EXPECT_EQ(address->tls, c.tls) << c.url;
        EXPECT_EQ(address->host, c.host) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
    }
}

TEST(BrokerAddressTest, RefusesWhatIsNoBroker) {
    // Ports 0 and 65536 lie just outside the valid range of 1 to 65535. User names and paths are
    // refused, not dropped.
    for (const char* url :
         {"broker.example", "http://broker.example", "mqtt://", "mqtt://:1883",
          "mqtt://host:", "mqtt://host:0", "mqtt://host:65536", "mqtt://host:12a", "mqtt://[::1",
          "mqtt://[::1]x", "mqtt://user@host", "mqtt://host/path"}) {
        std::string problem;
        EXPECT_FALSE(ParseBrokerAddress(url, problem)) << url;
        EXPECT_FALSE(problem.empty()) << url;
    }
}

}  // namespace
}  // namespace tarvik::mqtt

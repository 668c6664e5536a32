/*
 * Checks how a network's behaviour is read from the settings: each case fills a fresh settings
 * store, asks for the behaviour of "admob" and compares the result field by field. Expected values
 * that a case leaves out are the defaults of NetworkBehaviour, so the table need not repeat them.
 */
#include "platform/vendors/SimulatedNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/services/Settings.h"

namespace {

using vendors::NetworkBehaviour;
using Ending = NetworkBehaviour::Ending;

// Keys are built from the network's name, as in "vendors.admob.load". An unknown word such as
// "maybe", or a length that is not a number such as "soon", leaves that field at its default.
TEST(NetworkBehaviourTest, ReadsItsOwnNetworksSettingsAndKeepsDefaultsForUnknownValues) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        NetworkBehaviour expected;
    } cases[] = {
        {"nothing set", {}, {}},
        {"everything set",
         {{"vendors.admob.load", "fail"},
          {"vendors.admob.load_seconds", "3.5"},
          {"vendors.admob.fail_message", "Timeout"},
          {"vendors.admob.show", "skip"},
          {"vendors.admob.ad_seconds", "7"}},
         {.loads = false,
          .loadSeconds = 3.5,
          .failMessage = "Timeout",
          .ending = Ending::Skip,
          .adSeconds = 7.0}},
        {"close", {{"vendors.admob.show", "close"}}, {.ending = Ending::Close}},
        {"unknown values",
         {{"vendors.admob.load", "maybe"},
          {"vendors.admob.load_seconds", "soon"},
          {"vendors.admob.show", "dance"},
          {"vendors.admob.ad_seconds", "long"}},
         {}},
        {"another network's settings",
         {{"vendors.unity.load", "fail"}, {"vendors.unity.show", "skip"}, {"vendors.unity.ad_seconds", "9"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services::Settings settings;
        for (const auto& [key, value] : c.settings)
            settings.Set(key, value);
        const NetworkBehaviour behaviour = NetworkBehaviour::FromSettings(settings, "admob");
        // Separate comparisons make a failure name the field that is wrong.
        EXPECT_EQ(behaviour.loads, c.expected.loads);
        EXPECT_DOUBLE_EQ(behaviour.loadSeconds, c.expected.loadSeconds);
        EXPECT_EQ(behaviour.failMessage, c.expected.failMessage);
        EXPECT_EQ(behaviour.ending, c.expected.ending);
        EXPECT_DOUBLE_EQ(behaviour.adSeconds, c.expected.adSeconds);
    }
}

}  // namespace

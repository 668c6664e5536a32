// Reading the promoted apps of a group from the catalogue text the server sends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sdk/crosspromo/CrossPromotionServerController.h"

namespace {

using Packages = std::optional<std::vector<std::string>>;

TEST(CataloguePackagesTest, ListsTheGroupInOrderWithoutTheOwnApp) {
    struct Case {
        const char* name;
        const char* body;
        // nullopt means the text could not be read as a catalogue at all. An empty list means it
        // could, but gave no apps for the group.
        Packages packages;
    };
    // The entries of mixed kinds yield five results from six: only "me" is dropped, while null,
    // the object and the list each keep their place. A root that is a list still counts as a
    // catalogue without the group, whereas a bare string does not.
    const Case cases[] = {
        {"the group's list", R"({"Group1":["a","me","b"],"Group2":["c"]})",
         std::vector<std::string>{"a", "b"}},
        {"a missing group", R"({"Group2":["c"]})", std::vector<std::string>{}},
        {"a group that is no list", R"({"Group1":"a"})", std::vector<std::string>{}},
        {"a catalogue that is a list", R"(["Group1","a"])", std::vector<std::string>{}},
        {"entries of every kind, read as text", R"({"Group1":[1,true,null,{"a":1},["b"],"me"]})",
         std::vector<std::string>{"1", "true", "", "", ""}},
        {"a text that does not parse", R"({"Group1":["a")", std::nullopt},
        {"a document that is no object or list", R"("Group1")", std::nullopt},
        {"an empty text", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrossPromotionServerController::CataloguePackages(c.body, "Group1", "me"), c.packages);
    }
}

}  // namespace

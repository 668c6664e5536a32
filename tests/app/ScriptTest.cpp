// Scripts: their lines read into actions in time order, and bad lines refused with their number.
#include <gtest/gtest.h>

#include "app/pounce/Script.h"

namespace {

using pounce::Script;
using pounce::ScriptAction;

TEST(ScriptParseTest, ActionsAreReadAndOrderedByTime) {
    std::string error;
    const auto script = Script::Parse(
        "# a comment\n"
        "\n"
        "2.5 call Scripts Counter Add 3\n"
        "0.5 press Canvas/Play\n"
        "2.5 call Scripts Counter Reset\n"
        "3 pause\n"
        "4 resume\n"
        "9 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->actions.size(), 6u);
    const auto& actions = script->actions;
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Press);
    EXPECT_EQ(actions[0].objectPath, "Canvas/Play");
    EXPECT_EQ(actions[1].operation, "Add");
    EXPECT_EQ(actions[1].argument, 3);
    EXPECT_EQ(actions[2].operation, "Reset");  // same time: file order kept
    EXPECT_EQ(actions[2].argument, std::nullopt);
    EXPECT_EQ(actions[3].kind, ScriptAction::Kind::Pause);
    EXPECT_EQ(actions[4].kind, ScriptAction::Kind::Resume);
    EXPECT_EQ(actions[5].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(actions[5].line, 8);
}

TEST(ScriptParseTest, BadLinesAreRefusedWithTheirNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"soon press A", "line 1: expected a time"},
        {"-1 quit", "line 1: expected a time"},
        {"1", "line 1: expected an action"},
        {"# ok\n1 jump", "line 2: unknown action 'jump'"},
        {"1 press", "line 1: press takes one object path"},
        {"1 call A B", "line 1: call takes"},
        {"1 call A B C x", "line 1: expected an integer argument, got 'x'"},
        {"1 call A B C 99999999999", "line 1: expected an integer argument"},
        {"1 quit now", "line 1: quit takes no arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error));
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

}  // namespace

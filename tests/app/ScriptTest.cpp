// Scripts: their lines read into actions in time order, bad lines refused with their number, and
// script files read bounded.
#include <gtest/gtest.h>

#include "app/pounce/Script.h"
#include "support/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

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

// A word that starts with '#' starts a comment; a '#' inside a word (a path's later name) does not.
TEST(ScriptParseTest, TrailingCommentsAreSkipped) {
    std::string error;
    const auto script = Script::Parse(
        "\xEF\xBB\xBF# time  action\r\n"
        "1.5  press  Canvas/Panel/#2   # the button on the object at that path\r\n"
        "2    call   SdkDemo MarloSdkDemo ShowInterstitial 3 #no space needed after it\r\n"
        "4    quit\t# tabs too\r\n"
        "     # an indented comment\r\n"
        "1000000000 resume\r\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->actions.size(), 4u);
    EXPECT_EQ(script->actions[0].objectPath, "Canvas/Panel/#2");
    EXPECT_EQ(script->actions[1].argument, 3);
    EXPECT_EQ(script->actions[2].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(script->actions[3].time, 1e9);
    EXPECT_FALSE(Script::Parse("3 pause#not a comment", error));
    EXPECT_EQ(error, "line 1: unknown action 'pause#not'");
}

TEST(ScriptParseTest, BadLinesAreRefusedWithTheirNumber) {
    const struct {
        std::string text;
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
        {"nan quit", "line 1: expected a time in seconds from 0 to 1000000000, got 'nan'"},
        {"-nan quit", "line 1: expected a time"},
        {"inf quit", "line 1: expected a time"},
        {"1e999 quit", "line 1: expected a time"},
        {"1000000000.5 quit", "line 1: expected a time"},
        {"1 call A B # C", "line 1: call takes"},
        {"1 # quit", "line 1: expected an action"},
        {"1 quit\r2 jump", "line 2: unknown action 'jump'"},
        {"1 quit\r\n\r\n3 jump", "line 3: unknown action 'jump'"},
        {"1 quit\n1 press " + std::string(Script::kMaxLineBytes, 'A'), "line 2: longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error));
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

TEST(ScriptLoadTest, AFileIsParsedAndWhatIsNoScriptFileIsRefusedWithItsReason) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir.File("run.script"), "1 pause\n2 quit # done\n");
    std::string error;
    const auto script = Script::Load(dir.File("run.script"), error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->actions.size(), 2u);
    for (const auto& hostile : testing_support::HostileFiles(Script::kMaxFileBytes)) {
        SCOPED_TRACE(hostile.name);
        EXPECT_FALSE(Script::Load(hostile.make(dir), error));
        EXPECT_TRUE(error.starts_with("cannot be read: " + hostile.reason)) << error;
    }
}

}  // namespace

// Scripts: their lines read into actions in time order (input and print actions with what they
// carry), bad lines refused with their number, and script files read bounded.
#include <gtest/gtest.h>

#include "app/pounce/Script.h"
#include "platform/input/Key.h"
#include "support/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

namespace {

using pounce::Script;
using pounce::ScriptAction;

// Hands script text to Script::Parse and compares the actions it returns, or the message it leaves
// in the error string when it returns nothing. Successful parses are asserted first, with the
// message streamed, because the checks after them index into the actions. A table of malformed
// scripts then pins the wording and line number of refusals, and the last test goes through
// Script::Load with files made in a temporary folder. The tests share no state.
TEST(ScriptParseTest, ActionsAreReadAndOrderedByTime) {
    std::string error;
    // Eight lines give six actions: the comment and the blank line yield none. The press at 0.5 is
    // written after a call at 2.5 so that a parser keeping plain file order would fail.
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
    // An assertion, not an expectation, since reading past the end of a shorter vector below would
    // be undefined behaviour.
    ASSERT_EQ(script->actions.size(), 6u);
    const auto& actions = script->actions;
    EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Press);
    EXPECT_EQ(actions[0].objectPath, "Canvas/Play");
    EXPECT_EQ(actions[1].operation, "Add");
    // Both calls are at 2.5, so with the press moved to the front they take places 1 and 2, Add
    // before Reset as written.
    EXPECT_EQ(actions[1].argument, 3);
    EXPECT_EQ(actions[2].operation, "Reset");  // same time: file order kept
    // A call without a number carries no argument at all rather than 0, so a plain Reset can be
    // told from Reset 0.
    EXPECT_EQ(actions[2].argument, std::nullopt);
    EXPECT_EQ(actions[3].kind, ScriptAction::Kind::Pause);
    EXPECT_EQ(actions[4].kind, ScriptAction::Kind::Resume);
    EXPECT_EQ(actions[5].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(actions[5].line, 8);
}

TEST(ScriptParseTest, InputAndPrintActionsAreRead) {
    std::string error;
    // The lines are already in time order, so a[n] comes from line n + 1. Lines with equal times
    // stay in the order written.
    const auto script = Script::Parse(
        "1 key down LeftShift\n"
        "1 key up W\n"
        "2 mouse move 40 -10.5 0.5\n"
        "2 mouse move 3 4\n"
        "3 mouse down right\n"
        "3 mouse up middle\n"
        "4 drag Hud/Stick 60 0 0.25\n"
        "5 wheel -2\n"
        "6 print Hud/Stick\n"
        "6 print Hud/Stick RectTransform sizeDelta\n"
        "6 print store best_level\n"
        "7 print gui\n"
        "7 gui press Start   game\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->actions.size(), 13u);
    const auto& a = script->actions;
    using Kind = ScriptAction::Kind;
    EXPECT_EQ(a[0].kind, Kind::Key);
    EXPECT_EQ(a[0].key, input::Key::LeftShift);
    // The same flag serves keys and mouse buttons, true for down and false for up.
    EXPECT_TRUE(a[0].down);
    EXPECT_EQ(a[1].key, input::Key::W);
    EXPECT_FALSE(a[1].down);
    EXPECT_EQ(a[2].kind, Kind::MouseMove);
    EXPECT_EQ(a[2].delta, engine::Vec2(40.0f, -10.5f));
    EXPECT_EQ(a[2].seconds, 0.5);
    // Leaving the seconds out means 0, not a missing value; the move above gives 0.5 as its third
    // number.
    EXPECT_EQ(a[3].seconds, 0.0);
    EXPECT_EQ(a[4].kind, Kind::MouseButton);
    EXPECT_EQ(a[4].button, input::kRightButton);
    EXPECT_TRUE(a[4].down);
    EXPECT_EQ(a[5].button, input::kMiddleButton);
    EXPECT_FALSE(a[5].down);
    EXPECT_EQ(a[6].kind, Kind::Drag);
    EXPECT_EQ(a[6].objectPath, "Hud/Stick");
    EXPECT_EQ(a[6].delta, engine::Vec2(60.0f, 0.0f));
    EXPECT_EQ(a[6].seconds, 0.25);
    EXPECT_EQ(a[7].kind, Kind::Wheel);
    // Wheel steps travel in the y of the same delta that moves and drags use, with x at 0: "wheel
    // -2" becomes (0, -2).
    EXPECT_EQ(a[7].delta, engine::Vec2(0.0f, -2.0f));
    EXPECT_EQ(a[8].kind, Kind::Print);
    EXPECT_EQ(a[8].objectPath, "Hud/Stick");
    // For an object the word count picks the kind: a path alone is Print, while a path, a
    // component type and a field make PrintField. The words store and gui in the path's place
    // select PrintStore and PrintGui instead.
    EXPECT_EQ(a[9].kind, Kind::PrintField);
    EXPECT_EQ(a[9].componentType, "RectTransform");
    EXPECT_EQ(a[9].field, "sizeDelta");
    EXPECT_EQ(a[10].kind, Kind::PrintStore);
    // The name of the stored value goes into field, the member that holds a component's field name
    // for PrintField.
    EXPECT_EQ(a[10].field, "best_level");
    EXPECT_EQ(a[11].kind, Kind::PrintGui);
    EXPECT_EQ(a[12].kind, Kind::GuiPress);
    EXPECT_EQ(a[12].text, "Start game");  // a button's text with its spaces as one
}

// A word that starts with '#' starts a comment; a '#' inside a word (a path's later name) does not.
TEST(ScriptParseTest, TrailingCommentsAreSkipped) {
    std::string error;
    // The text opens with a UTF-8 byte order mark and ends its lines with CR LF. Neither may stick
    // to a word, or the first line would no longer be a comment and resume would be an unknown
    // action.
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
    // The comment mark right after the 3 and a space begins a new word, so the argument stays a
    // clean integer although no space follows the mark.
    EXPECT_EQ(script->actions[1].argument, 3);
    EXPECT_EQ(script->actions[2].kind, ScriptAction::Kind::Quit);
    // 1e9 seconds is the largest time accepted; the table of refused lines has 1000000000.5 just
    // beyond it.
    EXPECT_EQ(script->actions[3].time, 1e9);
    // Without a space before it the mark belongs to the word, so the action name is read as
    // "pause#not". The message quotes that one word and stops before "a comment".
    EXPECT_FALSE(Script::Parse("3 pause#not a comment", error));
    EXPECT_EQ(error, "line 1: unknown action 'pause#not'");
}

// Objects named with spaces, as the level's bullets and their copies are, are named in quotes.
TEST(ScriptParseTest, AQuotedWordKeepsItsSpaces) {
    std::string error;
    // Unquoted, the spaces would split these names into several words, and print and press would
    // see the wrong number of them.
    const auto script = Script::Parse(
        "1 print \"Level/bullet_normal 1(Clone)\"\n"
        "2 print \"Level/Main Camera\" Camera depth # a comment after it\n"
        "3 press \"Hud/Pause #1\"\n"
        "4 print \"Hud/Unclosed quote\n",
        error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->actions.size(), 4u);
    EXPECT_EQ(script->actions[0].objectPath, "Level/bullet_normal 1(Clone)");
    EXPECT_EQ(script->actions[1].objectPath, "Level/Main Camera");
    // After the closing quote the words split as usual: Camera is the component type, depth the
    // field, and the rest a comment.
    EXPECT_EQ(script->actions[1].field, "depth");
    EXPECT_EQ(script->actions[2].objectPath, "Hud/Pause #1") << "a '#' in quotes starts no comment";
    // A missing closing quote is accepted: the name runs to the end of its line and the line break
    // is not part of it.
    EXPECT_EQ(script->actions[3].objectPath, "Hud/Unclosed quote");
}

TEST(ScriptParseTest, BadLinesAreRefusedWithTheirNumber) {
    const struct {
        // A std::string rather than a literal because the overlong row is built at run time: "1
        // press " adds 8 bytes to 4096 letters, which passes the 4096-byte limit.
        std::string text;
        // The start of the expected message. Rows that share a message with a fuller row above
        // give just its opening words.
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
        {"1 key down", "line 1: key takes down or up and a key name"},
        {"1 key press W", "line 1: key takes down or up and a key name"},
        {"1 key down W A", "line 1: key takes down or up and a key name"},
        {"1 quit\n2 key down Shift", "line 2: unknown key 'Shift'"},
        {"1 key up w", "line 1: unknown key 'w'"},
        {"1 mouse", "line 1: mouse takes move, down or up"},
        {"1 mouse click left", "line 1: mouse takes move, down or up"},
        {"1 mouse move 5", "line 1: mouse move takes DX, DY and optional seconds"},
        {"1 mouse move 5 5 1 1", "line 1: mouse move takes DX, DY and optional seconds"},
        {"1 mouse move x 5", "line 1: expected a number for DX, got 'x'"},
        {"1 mouse move 5 inf", "line 1: expected a number for DY, got 'inf'"},
        {"1 mouse move 5 nan", "line 1: expected a number for DY, got 'nan'"},
        {"1 mouse move 5 5 -1", "line 1: expected a duration in seconds from 0 to 1000000000, got '-1'"},
        {"1 mouse move 5 5 soon", "line 1: expected a duration in seconds"},
        {"1 mouse down", "line 1: mouse down takes one button: left, right or middle"},
        {"1 mouse up left right", "line 1: mouse up takes one button"},
        {"1 mouse down 1", "line 1: unknown mouse button '1' (left, right or middle)"},
        {"1 drag Hud/Stick 5", "line 1: drag takes an object path, DX, DY and optional seconds"},
        {"1 drag Hud/Stick 5 y", "line 1: expected a number for DY, got 'y'"},
        {"1 drag Hud/Stick 5 5 nan", "line 1: expected a duration in seconds"},
        {"1 wheel", "line 1: wheel takes a number of steps"},
        {"1 wheel up", "line 1: expected a number for the steps, got 'up'"},
        {"1 print", "line 1: print takes an object path, an object path with a component type and a field"},
        {"1 print Hud Stick", "line 1: print takes an object path"},
        {"1 print Hud Joystick value extra", "line 1: print takes an object path"},
        {"1 print gui extra", "line 1: print takes an object path"},
        {"1 gui", "line 1: gui takes press and a button's text"},
        {"1 gui press", "line 1: gui takes press and a button's text"},
        {"1 gui click Start", "line 1: gui takes press and a button's text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop so that a message left by the previous row cannot satisfy this
        // one.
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
    // Each case makes its file in the temporary folder and brings the reason that Load must report
    // after "cannot be read: ". Passing in Script's own size limit ties the cases to that
    // constant.
    for (const auto& hostile : testing_support::HostileFiles(Script::kMaxFileBytes)) {
        SCOPED_TRACE(hostile.name);
        EXPECT_FALSE(Script::Load(hostile.make(dir), error));
        EXPECT_TRUE(error.starts_with("cannot be read: " + hostile.reason)) << error;
    }
}

}  // namespace

/*
 * Checks how Settings collects keys and values and hands them out again. They come from Set, from
 * text or a file of "key = value" lines, or from a single "key=value" override, and a later value
 * replaces an earlier one. Loading returns nullopt on success or else the reason, and a refused
 * load leaves the stored values untouched. Repeated keys are accepted but leave a line in Notices.
 * Values are kept as strings; the typed getters parse them and return the caller's fallback when
 * the key is missing or its value does not parse.
 */
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/Files.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

namespace {

using services::Settings;

TEST(SettingsLoadTest, ReadsKeyValueLines) {
    Settings settings;
    // The first '=' ends the key, so those inside the link belong to the value. A '#' starts a
    // comment only as the first character of a line after any blanks; behind a value it is part of
    // the value. Blanks around keys and values are dropped, and so is the '\r' before a line end.
    const char* text =
        "# a comment\n"
        "\n"
        "ads.base_url = http://127.0.0.1:8080/ads?x=1&y=2\n"
        "   # an indented comment\n"
        "\tapp.package_id=com.maker.pounce   \r\n"
        "empty =\n"
        "sdk.debug_log = true # not a comment\n"
        "last = no newline";
    EXPECT_EQ(settings.LoadText(text), std::nullopt);
    EXPECT_EQ(settings.Get("ads.base_url"), "http://127.0.0.1:8080/ads?x=1&y=2");
    EXPECT_EQ(settings.Get("app.package_id"), "com.maker.pounce");
    EXPECT_EQ(settings.Get("empty"), "");
    EXPECT_EQ(settings.Get("sdk.debug_log"), "true # not a comment");
    EXPECT_EQ(settings.Get("last"), "no newline");
    EXPECT_EQ(settings.Get("# a comment"), std::nullopt);
}

TEST(SettingsLoadTest, LaterValuesWinAndOthersStay) {
    Settings settings;
    settings.Set("kept", "1");
    settings.Set("replaced", "old");
    EXPECT_EQ(settings.LoadText("replaced = first\nreplaced = second\nadded = x\nreplaced = third\n"),
              std::nullopt);
    EXPECT_EQ(settings.Get("kept"), "1");
    EXPECT_EQ(settings.Get("replaced"), "third");
    EXPECT_EQ(settings.Get("added"), "x");
    // Given twice in one file is a slip worth hearing of, not an error.
    EXPECT_EQ(settings.Notices(),
              (std::vector<std::string>{
                  "line 2: 'replaced' given again (first on line 1); the later value is used",
                  "line 4: 'replaced' given again (first on line 1); the later value is used"}));
}

TEST(SettingsLoadTest, EveryLineEndAndAByteOrderMarkReadAlike) {
    // The same two settings with each kind of line end, with and without the mark. In the last
    // text the mark stands directly before the first key and would become part of it if it were
    // not dropped. That literal is split because the hex escape "\xBF" would otherwise take in the
    // 'a' that follows.
    const char* texts[] = {
        "# c\na = 1\n\nb = two words\n",
        "# c\r\na = 1\r\n\r\nb = two words\r\n",
        "# c\ra = 1\r\rb = two words\r",
        "\xEF\xBB\xBF# c\r\na = 1\r\n\r\nb = two words",
        "\xEF\xBB\xBF"
        "a = 1\nb = two words\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        Settings settings;
        EXPECT_EQ(settings.LoadText(text), std::nullopt);
        EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(settings.Get("a"), "1");
        EXPECT_EQ(settings.Get("b"), "two words");
        EXPECT_TRUE(settings.Notices().empty());
    }
    // Line numbers count every kind of end.
    Settings settings;
    auto reason = settings.LoadText("a = 1\rb = 2\r\nbroken\n");
    ASSERT_TRUE(reason);
    EXPECT_TRUE(reason->starts_with("line 3: ")) << *reason;
}

TEST(SettingsLoadTest, ALineOverTheLimitIsRefused) {
    // The limit is on the whole line without its end: "k = " takes 4 bytes, so this value fills
    // the line to exactly kMaxLineBytes, and one more 'v' below is too many.
    const std::string longest(Settings::kMaxLineBytes - 4, 'v');
    Settings settings;
    EXPECT_EQ(settings.LoadText("k = " + longest + "\n"), std::nullopt);
    EXPECT_EQ(settings.Get("k"), longest);
    EXPECT_EQ(settings.LoadText("a = 1\nk = " + longest + "v\n"),
              "line 2: longer than " + std::to_string(Settings::kMaxLineBytes) + " bytes");
    EXPECT_EQ(settings.Get("a"), std::nullopt);
}

TEST(SettingsLoadTest, MalformedLineNamesItsNumberAndChangesNothing) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"a = 1\nb = 2\njust words\nc = 3\n", "line 3"},
        {"no equals sign", "line 1"},
        {"# c\n\n= value\n", "line 3"},
        {"a = 1\r\n  \r\nb\r\n", "line 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings;
        // Two of the texts give this key a new value before their bad line, so finding "before"
        // afterwards shows that the good lines ahead of a fault are not applied.
        settings.Set("a", "before");
        auto reason = settings.LoadText(c.text);
        ASSERT_TRUE(reason.has_value());
        EXPECT_NE(reason->find(c.line), std::string::npos) << *reason;
        EXPECT_EQ(settings.Get("a"), "before");
        EXPECT_EQ(settings.Get("b"), std::nullopt);
    }
}

TEST(SettingsLoadTest, LoadsAFileAndReportsAMissingOrBadOne) {
    testing_support::TempDir dir;
    const std::string good = dir.File("good.cfg");
    const std::string bad = dir.File("bad.cfg");
    std::ofstream(good) << "store.path = /tmp/store.db\n";
    std::ofstream(bad) << "x = 1\noops\n";

    Settings settings;
    EXPECT_EQ(settings.LoadFile(good), std::nullopt);
    EXPECT_EQ(settings.Get("store.path"), "/tmp/store.db");

    auto missing = settings.LoadFile(dir.File("missing.cfg"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find("missing.cfg"), std::string::npos) << *missing;

    auto malformed = settings.LoadFile(bad);
    ASSERT_TRUE(malformed.has_value());
    // The reason has to name both the file and the line, since the line number alone does not tell
    // which file to mend.
    EXPECT_NE(malformed->find("bad.cfg"), std::string::npos) << *malformed;
    EXPECT_NE(malformed->find("line 2"), std::string::npos) << *malformed;
    EXPECT_EQ(settings.Get("x"), std::nullopt);

    const std::string twice = dir.File("twice.cfg");
    std::ofstream(twice) << "a = 1\na = 2\n";
    EXPECT_EQ(settings.LoadFile(twice), std::nullopt);
    // LoadFile puts the path in front of the notice that LoadText gives for the same text.
    EXPECT_EQ(settings.Notices(),
              std::vector<std::string>{twice + ": line 2: 'a' given again (first on line 1); "
                                               "the later value is used"});
}

TEST(SettingsLoadTest, WhatIsNoSettingsFileIsRefusedWithItsReason) {
    // Each entry makes one unfit file in a fresh folder and brings the beginning of the reason
    // expected for it.
    for (const auto& hostile : testing_support::HostileFiles(Settings::kMaxFileBytes)) {
        SCOPED_TRACE(hostile.name);
        testing_support::TempDir dir;
        const std::string path = hostile.make(dir);
        Settings settings;
        settings.Set("a", "before");
        const auto reason = settings.LoadFile(path);
        ASSERT_TRUE(reason);
        EXPECT_TRUE(reason->starts_with("cannot read settings file " + path + ": " + hostile.reason))
            << *reason;
        // The key set before is the only one left, so nothing of the unfit file was taken in.
        EXPECT_EQ(settings.Keys(), std::vector<std::string>{"a"});
    }
}

TEST(SettingsOverrideTest, SplitsOnTheFirstEquals) {
    // A null value marks a text that must be refused, and its key is then looked up to see that
    // nothing was stored. An empty value is allowed but an empty key is not, even when it is empty
    // only after trimming, as in "  =value". "eq==" splits at the first sign and keeps the second
    // as its value.
    struct Case {
        const char* text;
        bool applied;
        const char* key;
        const char* value;
    } cases[] = {
        {"a=b", true, "a", "b"},
        {"links.store=https://s.example/app?id=com.x&r=1", true, "links.store",
         "https://s.example/app?id=com.x&r=1"},
        {" spaced = out ", true, "spaced", "out"},
        {"blank=", true, "blank", ""},
        {"eq==", true, "eq", "="},
        {"noequals", false, "noequals", nullptr},
        {"=value", false, "", nullptr},
        {"  =value", false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings;
        EXPECT_EQ(settings.ApplyOverride(c.text), c.applied);
        if (c.value) {
            EXPECT_EQ(settings.Get(c.key), c.value);
        } else {
            EXPECT_EQ(settings.Get(c.key), std::nullopt);
        }
    }
}

TEST(SettingsOverrideTest, OverridesReplaceLoadedValues) {
    Settings settings;
    ASSERT_EQ(settings.LoadText("ads.base_url = http://a\n"), std::nullopt);
    ASSERT_TRUE(settings.ApplyOverride("ads.base_url=http://b"));
    EXPECT_EQ(settings.GetString("ads.base_url"), "http://b");
    // Overriding the file is what an override is for; overriding an override is a slip.
    EXPECT_TRUE(settings.Notices().empty());
    ASSERT_TRUE(settings.ApplyOverride("ads.base_url=http://c"));
    EXPECT_EQ(settings.GetString("ads.base_url"), "http://c");
    EXPECT_EQ(settings.Notices(),
              std::vector<std::string>{"--set 'ads.base_url' given again; the later value is used"});
}

TEST(SettingsGetTest, StringFallsBackOnlyWhenMissing) {
    Settings settings;
    settings.Set("empty", "");
    // An empty value counts as present, so the fallback is not used for it.
    EXPECT_EQ(settings.GetString("empty", "fallback"), "");
    EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(settings.GetString("missing"), "");
}

TEST(SettingsGetTest, BoolWordsInAnyCase) {
    struct Case {
        const char* value;
        std::optional<bool> parsed;  // nothing: the fallback
    } cases[] = {
        {"true", true},          {"TRUE", true},      {"1", true},
        {"Yes", true},           {"oN", true},        {"false", false},
        {"False", false},        {"0", false},        {"NO", false},
        {"off", false},          {"", std::nullopt},  {"2", std::nullopt},
        {"truee", std::nullopt}, {"y", std::nullopt}, {"enabled", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Settings settings;
        settings.Set("k", c.value);
        // Asking with both fallbacks tells a parsed word from an unknown one: "Yes" gives true
        // twice, while "enabled" gives whichever fallback was passed. With one fallback alone, an
        // unknown word could pass for a parsed one.
        EXPECT_EQ(settings.GetBool("k", true), c.parsed.value_or(true));
        EXPECT_EQ(settings.GetBool("k", false), c.parsed.value_or(false));
    }
    Settings none;
    EXPECT_TRUE(none.GetBool("missing", true));
    EXPECT_FALSE(none.GetBool("missing"));
}

TEST(SettingsGetTest, NumbersMustBeWhole) {
    // The whole text has to be a decimal number: "12abc" is not read as 12, and " 3" fails on its
    // leading blank. "99999999999" fits a double but is beyond an int, so GetInt falls back
    // instead of wrapping around. Infinities, nan and the overflowing "1e999" give the fallback
    // too.
    struct Case {
        const char* value;
        std::optional<double> asDouble;
        std::optional<int> asInt;
    } cases[] = {
        {"42", 42.0, 42},
        {"-7", -7.0, -7},
        {"1.5", 1.5, std::nullopt},
        {"2.5e-1", 0.25, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1.5s", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"99999999999", 99999999999.0, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Settings settings;
        settings.Set("k", c.value);
        // No case holds -100, so getting it back can only mean that the fallback was used.
        EXPECT_EQ(settings.GetDouble("k", -100.0), c.asDouble.value_or(-100.0));
        EXPECT_EQ(settings.GetInt("k", -100), c.asInt.value_or(-100));
    }
    Settings none;
    EXPECT_EQ(none.GetDouble("missing", 0.75), 0.75);
    EXPECT_EQ(none.GetInt("missing", 5), 5);
}

}  // namespace

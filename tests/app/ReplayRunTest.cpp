// The whole game replayed: the busy run (ten minutes of ads, pauses, cross promotion and events)
// against the dev backend, twice, each time with a backend, a store and an events file of its
// own, is the same run to the letter: the same log lines on both channels, the same analytics
// events at the same game times, the same stored progress.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "AppRunFixture.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"

namespace {

using testing_support::ProcessResult;

// The busy run's script is this long.
constexpr const char* kSeconds = "600";

// FNV-1a, 64 bits: the same for the same bytes in every process and build, unlike std::hash.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string Hex(std::uint64_t value) {
    std::ostringstream text;
    text << std::hex << std::setw(16) << std::setfill('0') << value;
    return text.str();
}

// Each row of `sql` as its columns' text, tab-separated.
std::vector<std::string> Rows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return {"cannot read (" + sql + "): " + sqlite3_errmsg(db)};
    }
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const unsigned char* value = sqlite3_column_text(statement, column);
            if (column > 0) row += '\t';
            row += value ? reinterpret_cast<const char*>(value) : "NULL";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

// The whole store file: every table's schema, then its rows, sorted, since the order a table
// hands its rows out in is SQLite's affair and not the game's.
std::string StoreContents(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string error = "cannot open the store: " + std::string(sqlite3_errmsg(db)) + "\n";
        sqlite3_close(db);
        return error;
    }
    std::string text;
    for (const std::string& table :
         Rows(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
        for (const std::string& schema :
             Rows(db, "SELECT sql FROM sqlite_schema WHERE name = '" + table + "'"))
            text += schema + "\n";
        std::vector<std::string> rows = Rows(db, "SELECT * FROM \"" + table + "\"");
        std::sort(rows.begin(), rows.end());
        for (const std::string& row : rows)
            text += row + "\n";
    }
    sqlite3_close(db);
    return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// "line N" and both sides of the first line where the two texts part.
std::string FirstDifference(const std::string& first, const std::string& second) {
    const std::vector<std::string> a = testing_support::Lines(first);
    const std::vector<std::string> b = testing_support::Lines(second);
    std::size_t line = 0;
    while (line < a.size() && line < b.size() && a[line] == b[line])
        ++line;
    const auto side = [line](const std::vector<std::string>& lines) {
        return line < lines.size() ? lines[line] : std::string("(no more lines)");
    };
    return "first differing line " + std::to_string(line + 1) + ":\n  first:  " + side(a) +
           "\n  second: " + side(b);
}

class ReplayRunTest : public apptest::AppRunFixture {
  protected:
    // The busy run against a fresh backend, its store and events file in a fresh folder, as one
    // text: its exit status, what it printed on each channel, its events file and its store.
    // Normalised there, because each run has its own: the backend's port and the run's folder.
    std::string Replay(const std::string& name) {
        StartBackend();
        const std::filesystem::path folder = Folder() / name;
        std::filesystem::create_directories(folder);
        const testing_support::HeadlessRun run{
            .seconds = kSeconds,
            .storePath = (folder / "progress.db").string(),
            .backendUrl = Backend().BaseUrl(),
            .settings = {"analytics.events_file=" + (folder / "events.jsonl").string()},
            .scriptPath = BusyRunScript()};
        const ProcessResult result = Run(run);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err.find("script line"), std::string::npos) << result.err;

        std::string text = "== exit " + std::to_string(result.exitCode) + "\n== stdout\n" + result.out +
                           "== stderr\n" + result.err + "== events\n" +
                           testing_support::ReadFile(folder / "events.jsonl") + "== store\n" +
                           StoreContents(run.storePath);
        ReplaceAll(text, folder.string(), "<run folder>");
        ReplaceAll(text, "127.0.0.1:" + std::to_string(Backend().Port()), "127.0.0.1:<backend port>");
        return text;
    }
};

TEST_F(ReplayRunTest, TheBusyRunTwiceIsTheSameRun) {
    const std::string first = Replay("first");
    const std::string second = Replay("second");

    // Not two runs that both did nothing: the pictures came and the ads and promotions ran.
    for (const char* sign :
         {"CrossPromoClientController: onCrossPromoIconLoaded", "EVENT: showAdmobInterstitial",
          "\"event\":\"cp_inter_clk_", "== store\nCREATE TABLE"}) {
        EXPECT_NE(first.find(sign), std::string::npos) << sign;
    }
    const std::uint64_t firstHash = Fnv1a(first);
    const std::uint64_t secondHash = Fnv1a(second);
    EXPECT_EQ(firstHash, secondHash) << "first run " << Hex(firstHash) << ", second run " << Hex(secondHash)
                                     << "\n"
                                     << FirstDifference(first, second);
}

}  // namespace

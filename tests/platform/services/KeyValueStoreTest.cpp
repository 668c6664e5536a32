/*
 * Checks an integer key-value store through the KeyValueStore interface. A typed suite puts the
 * in-memory and the SQLite implementation through the same contract, and the later suites cover
 * what needs a real file: reopening, rows edited from outside, writes refused under a lock, and
 * files that can't be opened. Errors go to a CaptureLogSink passed to Open, so a test can compare
 * the values it reads with what was reported. Open hands back a memory store when the file is
 * unusable, which is why tests look at the dynamic type before trusting that SQLite is in use.
 */
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/services/Log.h"
#include "support/TempDir.h"

namespace services {
namespace {

using testing_support::TempDir;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Keys a careless implementation would mangle: case, padding, quoting, SQL and LIKE syntax, embedded NUL,
// prefixes of one another, multibyte text.
const std::vector<std::string>& TrickyKeys() {
    // The order is part of the tests: values are derived from the index, so the contract test
    // expects 1 for "a", 6 for the NUL key and 7 for "abc". Append new keys at the end. The
    // explicit length 3 keeps the bytes after the NUL, which a plain literal conversion would
    // drop.
    static const std::vector<std::string> keys = {
        "a",
        "A",
        "a ",
        " a",
        "",
        std::string("a\0b", 3),
        "abc",
        "a_c",
        "a%",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE kv; --",
        "x' OR '1'='1",
        "?1",
        "line\nbreak",
        "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x90\x86",
    };
    return keys;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites bytes in place from the given offset and keeps the rest of an existing file. Writing
// 4096 bytes at 4096 replaces bytes 4096 to 8191 and leaves the first 4096 as they were.
void WriteFile(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    // Opening with both in and out fails if the file doesn't exist, so a new file is created by a
    // second open with out alone. That mode truncates, so it can't come first.
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string Garbage(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// A second connection that writes behind the store's back, as a hand-editing player or another process would.
class RawConnection {
  public:
    // There is no create flag, so the file must already exist; a mistyped path can't quietly make
    // a new database.
    explicit RawConnection(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    // The handle is closed in the destructor, so a copy would close it a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Expects the statement to succeed. The check is non-fatal, so the message is still freed
    // after a failure; sqlite3_free accepts the null left by a success.
    void Exec(const char* sql) {
        char* message = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message != nullptr ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
    }

  private:
    sqlite3* db_ = nullptr;
};

// Holds one fresh store per test, whichever implementation Store names. Test bodies reach the
// members through this-> because the base class depends on the template parameter.
template <typename Store>
class KeyValueStoreContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The branch not taken is never instantiated, so the SQLite store needs no default
        // constructor and the memory store no Open.
        if constexpr (std::is_same_v<Store, SqliteKeyValueStore>) {
            store_ = SqliteKeyValueStore::Open(dir_.File("kv.db"), errors_);
            // Without this check a failed open would let the SQLite half of the suite pass on the
            // memory fallback.
            ASSERT_NE(dynamic_cast<SqliteKeyValueStore*>(store_.get()), nullptr) << "fell back to memory";
        } else {
            store_ = std::make_unique<Store>();
        }
    }
    // A store that returns the right values but logs an error on the way still fails its test.
    void TearDown() override { EXPECT_TRUE(errors_.Lines().empty()); }

    // Members are destroyed in reverse order, so the store goes before the sink it reports to and
    // the folder holding its file.
    TempDir dir_;
    CaptureLogSink errors_;
    std::unique_ptr<KeyValueStore> store_;
};

using StoreTypes = ::testing::Types<MemoryKeyValueStore, SqliteKeyValueStore>;
// Another implementation added to the list gets all the contract tests, but SetUp needs a branch
// for it unless it is default constructible.
TYPED_TEST_SUITE(KeyValueStoreContractTest, StoreTypes);

// GetInt gives 0 for an absent key, the same as for a stored 0, so absence has to be confirmed
// with HasKey.
TYPED_TEST(KeyValueStoreContractTest, AbsentKeyReadsZeroAndDeletingItIsHarmless) {
    KeyValueStore& store = *this->store_;
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_FALSE(store.HasKey("missing"));
    store.DeleteKey("missing");
    EXPECT_FALSE(store.HasKey("missing"));
}

TYPED_TEST(KeyValueStoreContractTest, StoresOverwritesAndDeletesSingleKeys) {
    KeyValueStore& store = *this->store_;
    store.SetInt("neighbour", 99);
    // Zero is in the list because a stored 0 must still count as present, and the two limits catch
    // any narrowing.
    for (int32_t value : {0, 1, -1, kMax, kMin, 12345}) {
        SCOPED_TRACE(value);
        store.SetInt("value", value);
        EXPECT_TRUE(store.HasKey("value"));
        EXPECT_EQ(store.GetInt("value"), value);
    }
    store.DeleteKey("value");
    EXPECT_FALSE(store.HasKey("value"));
    EXPECT_EQ(store.GetInt("value"), 0);
    EXPECT_EQ(store.GetInt("neighbour"), 99);
    store.SetInt("value", 3);
    EXPECT_EQ(store.GetInt("value"), 3);
}

TYPED_TEST(KeyValueStoreContractTest, DeleteAllEmptiesTheStoreWhichStaysUsable) {
    KeyValueStore& store = *this->store_;
    store.SetInt("one", 1);
    store.SetInt("two", 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("one"));
    EXPECT_FALSE(store.HasKey("two"));
    // Writing after a clear must bring back this one key; "one" has to stay hidden.
    store.SetInt("two", 22);
    EXPECT_EQ(store.GetInt("two"), 22);
    EXPECT_FALSE(store.HasKey("one"));
}

TYPED_TEST(KeyValueStoreContractTest, KeysMatchExactlyAsText) {
    KeyValueStore& store = *this->store_;
    const auto& keys = TrickyKeys();
    // All keys are written before any is read, so two keys treated as one would show the later
    // value: if "a" and "A" were merged, "a" would read 2. Starting at 1 keeps a stored value from
    // looking like an absent key.
    for (size_t i = 0; i < keys.size(); ++i)
        store.SetInt(keys[i], static_cast<int32_t>(i) + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int32_t>(i) + 1);
    }
    store.SetInt(std::string_view{}, -5);  // an empty view may carry no pointer at all
    EXPECT_EQ(store.GetInt(""), -5);
    // Neither key was stored, but both are prefixes of stored ones, with and without the NUL.
    EXPECT_FALSE(store.HasKey("ab"));
    EXPECT_FALSE(store.HasKey(std::string("a\0", 2)));
    // As a LIKE pattern "a_c" would also delete "abc", and "A" would also delete "a" since LIKE
    // ignores ASCII case. The checks below show both neighbours survive.
    store.DeleteKey("a_c");
    store.DeleteKey("A");
    EXPECT_FALSE(store.HasKey("a_c"));
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.GetInt("abc"), 7);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetInt(std::string("a\0b", 3)), 6);
}

class SqliteKeyValueStoreTest : public ::testing::Test {
  protected:
    // Can be called repeatedly on the same path to see what reached the file. The check is an
    // EXPECT because ASSERT can't be used in a function that returns a value.
    std::unique_ptr<KeyValueStore> Open() {
        auto store = SqliteKeyValueStore::Open(path_, errors_);
        EXPECT_NE(dynamic_cast<SqliteKeyValueStore*>(store.get()), nullptr) << "fell back to memory";
        return store;
    }

    // Must stay above path_, whose initializer calls it.
    TempDir dir_;
    std::string path_ = dir_.File("progress.db");
    CaptureLogSink errors_;
};

TEST_F(SqliteKeyValueStoreTest, ValuesSurviveCloseAndReopen) {
    const auto& keys = TrickyKeys();
    {
        auto store = Open();
        // Values count up from the minimum, so "A" at index 1 holds -2147483647. "a" at index 0 is
        // overwritten below, which is why the loop after the reopen starts at 1.
        for (size_t i = 0; i < keys.size(); ++i)
            store->SetInt(keys[i], kMin + static_cast<int32_t>(i));
        store->SetInt("doomed", 5);
        store->DeleteKey("doomed");
        store->SetInt("a", kMax);
    }
    {
        auto store = Open();
        for (size_t i = 1; i < keys.size(); ++i) {
            SCOPED_TRACE(keys[i]);
            EXPECT_EQ(store->GetInt(keys[i]), kMin + static_cast<int32_t>(i));
        }
        EXPECT_EQ(store->GetInt("a"), kMax);
        EXPECT_FALSE(store->HasKey("doomed"));
        // The clear is checked by the third open, so it too must have reached the file.
        store->DeleteAll();
    }
    auto store = Open();
    for (const auto& key : keys)
        EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(errors_.Lines().empty());
}

TEST_F(SqliteKeyValueStoreTest, HandEditedValuesOutsideInt32ReadAsAbsent) {
    // Creates the file and its kv table, then closes it, so the raw insert has a table to write
    // to.
    Open().reset();
    // The temporary connection closes at the end of this statement, before the store opens. The
    // first two numbers lie one past the int32 limits, and the last two exactly on them, so the
    // boundary is tested from both sides.
    RawConnection(path_).Exec(
        "INSERT INTO kv VALUES ('above', 2147483648), ('below', -2147483649), ('words', 'seven'),"
        " ('fraction', 2.5), ('max', 2147483647), ('min', -2147483648)");
    auto store = Open();
    for (const char* key : {"above", "below", "words", "fraction"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key), 0);
    }
    EXPECT_EQ(store->GetInt("max"), kMax);
    EXPECT_EQ(store->GetInt("min"), kMin);
    // An unreadable row must not block its key: a normal write replaces it.
    store->SetInt("above", 4);
    EXPECT_EQ(store->GetInt("above"), 4);
    EXPECT_TRUE(errors_.Lines().empty());
}

// Holds the file's write lock, so every write of the store fails once its busy timeout runs out.
class WriteLock {
  public:
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write and
    // hold nothing yet.
    explicit WriteLock(const std::string& path) : connection_(path) { connection_.Exec("BEGIN IMMEDIATE"); }
    // Runs before connection_ is closed, and discards nothing because the transaction made no
    // changes.
    ~WriteLock() { connection_.Exec("ROLLBACK"); }

  private:
    RawConnection connection_;
};

// Follows a failed set, delete and clear through three views: the running store shows the changes,
// a second store shows the file without them, and a later reopen shows what was finally written.
TEST_F(SqliteKeyValueStoreTest, FailedWritesAreReportedOnceEachAndSeenForTheRestOfTheRun) {
    auto store = Open();
    store->SetInt("kept", 1);
    store->SetInt("gone", 2);
    store->SetInt("other", 3);
    {
        WriteLock lock(path_);
        store->SetInt("kept", 10);
        store->DeleteKey("gone");
        EXPECT_EQ(store->GetInt("kept"), 10);
        EXPECT_FALSE(store->HasKey("gone"));
        // This key was not touched under the lock, so its value from before must still come
        // through beside the two pending changes.
        EXPECT_EQ(store->GetInt("other"), 3);

        // The second store gets its own sink, so anything it reports can't upset the count of
        // three taken from errors_ below.
        CaptureLogSink otherErrors;
        auto onDisk = SqliteKeyValueStore::Open(path_, otherErrors);
        EXPECT_EQ(onDisk->GetInt("kept"), 1);
        EXPECT_EQ(onDisk->GetInt("gone"), 2);

        // The clear fails as well, yet it must hide both "other", still in the file, and the 10
        // that was kept in memory for "kept".
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("other"));
        EXPECT_FALSE(store->HasKey("kept"));
    }
    auto lines = errors_.Lines();
    // One line per failed call: set, delete and clear. The reads in between add none. This is an
    // ASSERT because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find("'" + path_ + "'"), std::string::npos);
        EXPECT_NE(line.text.find("database is locked"), std::string::npos);
    }
    EXPECT_NE(lines[0].text.find("'kept'"), std::string::npos);
    EXPECT_NE(lines[1].text.find("'gone'"), std::string::npos);

    // The lock is gone: writes reach the file again, and the unfinished clear still hides older keys.
    store->SetInt("after", 5);
    EXPECT_EQ(store->GetInt("after"), 5);
    EXPECT_FALSE(store->HasKey("other"));
    store->DeleteAll();
    store->SetInt("kept", 7);
    // Still three, so the writes made after the lock was released all succeeded.
    EXPECT_EQ(errors_.Lines().size(), 3u);
    store.reset();

    // A new store has none of the earlier run's memory, so these values come from the file: the
    // second clear removed "other" and "after", and 7 was written after it.
    store = Open();
    EXPECT_EQ(store->GetInt("kept"), 7);
    EXPECT_FALSE(store->HasKey("other"));
    EXPECT_FALSE(store->HasKey("after"));
}

// Keys and paths of any length and bytes still make one report line of a readable length, with
// control characters escaped and the real reason kept.
TEST_F(SqliteKeyValueStoreTest, ReportsStayOneLineOfBoundedLengthWhateverTheKeyOrPath) {
    // Combines a line break, a terminal escape sequence and a length far beyond the limit checked
    // below.
    const std::string hostileKey = "level\n\x1b[2J" + std::string(100000, 'k');
    auto store = Open();
    {
        WriteLock lock(path_);
        store->SetInt(hostileKey, 1);
    }
    // A regular file with a newline in its name, then used as a parent folder. Four parts of 201
    // characters add 804 to the path, while each name stays short enough that the failure is still
    // about the file not being a directory.
    std::string parent = dir_.File("plain\nfile");
    WriteFile(parent, "not a folder");
    for (int i = 0; i < 4; ++i)
        parent += "/" + std::string(200, 'd');
    CaptureLogSink openErrors;
    auto fallback = SqliteKeyValueStore::Open(parent + "/progress.db", openErrors);
    // The key is cut in the report alone; the store must still find the value under the full key,
    // although the write failed.
    EXPECT_EQ(store->GetInt(hostileKey), 1);

    const auto written = errors_.Texts(LogLevel::Error);
    const auto opened = openErrors.Texts(LogLevel::Error);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(opened.size(), 1u);
    // Expecting the tail at the very end means a long key or path has to be shortened itself, not
    // the finished line.
    const struct {
        std::string line;
        const char* reason;
        const char* tail;
    } reports[] = {
        {written[0], "database is locked", "; the change is kept in memory for this run"},
        {opened[0], "(Not a directory)", "; progress is kept in memory for this run"},
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.line.substr(0, 80));
        EXPECT_LT(report.line.size(), 1500u);
        EXPECT_EQ(report.line.find_first_of("\n\x1b"), std::string::npos);
        // Both inputs contain a newline, so both lines must show it as these four visible
        // characters.
        EXPECT_NE(report.line.find("\\x0a"), std::string::npos);
        EXPECT_NE(report.line.find(report.reason), std::string::npos);
        EXPECT_TRUE(report.line.ends_with(report.tail));
    }
}

// One way for an open to fail: make prepares it inside a fresh folder, and reason is text the
// report must contain.
struct UnusableFile {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // returns the path to open
    const char* reason;
};

// The store is destroyed on return, so the file is closed before a caller damages it or changes
// its permissions.
std::string MakeStoreWithValues(const TempDir& dir) {
    std::string path = dir.File("progress.db");
    CaptureLogSink errors;
    auto store = SqliteKeyValueStore::Open(path, errors);
    for (int i = 0; i < 50; ++i)
        store->SetInt("level" + std::to_string(i), i);
    return path;
}

const UnusableFile kUnusableFiles[] = {
    {"random bytes",
     [](const TempDir& dir) {
         WriteFile(dir.File("progress.db"), Garbage(8192));
         return dir.File("progress.db");
     },
     "file is not a database"},
    {"header page overwritten",
     [](const TempDir& dir) {
         std::string path = MakeStoreWithValues(dir);
         // Starts at offset 0 and so destroys the signature by which SQLite recognises its files.
         WriteFile(path, Garbage(4096));
         return path;
     },
     "file is not a database"},
    // The header is intact, so only the integrity check at open notices.
    {"table page overwritten",
     [](const TempDir& dir) {
         std::string path = MakeStoreWithValues(dir);
         WriteFile(path, std::string(4096, '\xA5'), 4096);
         return path;
     },
     "integrity check failed"},
    {"path is a folder",
     [](const TempDir& dir) {
         std::filesystem::create_directory(dir.File("progress.db"));
         return dir.File("progress.db");
     },
     "Is a directory"},
    {"parent is a regular file",
     [](const TempDir& dir) {
         WriteFile(dir.File("plain"), "not a folder");
         return dir.File("plain") + "/progress.db";
     },
     "Not a directory"},
    {"parent is missing", [](const TempDir& dir) { return dir.File("gone") + "/progress.db"; },
     "unable to open database file (No such file or directory)"},
    // SQLite alone says only "disk I/O error".
    {"write-ahead log is a folder",
     [](const TempDir& dir) {
         // SQLite names its log by adding "-wal" to the database path, so a folder of that name
         // stands in its way.
         std::filesystem::create_directory(dir.File("progress.db-wal"));
         return dir.File("progress.db");
     },
     "disk I/O error (Is a directory)"},
};

// Shared by the tests where Open must fall back. A failed ASSERT leaves this helper but not the
// calling test.
void ExpectOneOpenErrorAndAWorkingMemoryStore(const std::string& path, const char* reason,
                                              const CaptureLogSink& errors, KeyValueStore& store) {
    auto lines = errors.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    const std::string& text = lines[0].text;
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("KeyValueStore: cannot use '" + path + "': ", 0), 0u) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
    EXPECT_NE(text.find("; progress is kept in memory for this run"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;

    EXPECT_NE(dynamic_cast<MemoryKeyValueStore*>(&store), nullptr);
    store.SetInt("level", 3);
    EXPECT_EQ(store.GetInt("level"), 3);
    // Using the fallback must not add reports: the failure is announced at open and not again.
    EXPECT_EQ(errors.Lines().size(), 1u);
}

TEST(SqliteKeyValueStoreOpenTest, UnusableFileIsReportedOnceAndLeftAloneWhileTheRunGoesOnInMemory) {
    for (const auto& unusable : kUnusableFiles) {
        SCOPED_TRACE(unusable.name);
        TempDir dir;
        std::string path = unusable.make(dir);
        // False for the folder and missing-parent cases, which have no file contents to compare.
        bool isFile = std::filesystem::is_regular_file(path);
        std::string before = isFile ? ReadFile(path) : "";
        CaptureLogSink errors;
        auto store = SqliteKeyValueStore::Open(path, errors);
        ExpectOneOpenErrorAndAWorkingMemoryStore(path, unusable.reason, errors, *store);
        // Closed first, so that anything written on closing would also show up in the comparison.
        store.reset();
        if (isFile) {
            // Compares inside EXPECT_TRUE so that a failure doesn't print the binary contents.
            EXPECT_TRUE(ReadFile(path) == before) << "the damaged file was modified";
        }
    }
}

// A folder the user may not write to is the reason, however SQLite's retry of the open ends.
TEST(SqliteKeyValueStoreOpenTest, ANewFileInAFolderWithoutWritePermissionSaysSo) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which writes through permission bits";
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);
    const std::string path = dir.File("progress.db");
    CaptureLogSink errors;
    auto store = SqliteKeyValueStore::Open(path, errors);
    // The open has already been tried, so restoring the mode can't change its result, and the
    // folder is writable again before dir goes out of scope.
    chmod(dir.Path().c_str(), 0700);
    ExpectOneOpenErrorAndAWorkingMemoryStore(path, "(Permission denied)", errors, *store);
}

TEST(SqliteKeyValueStoreOpenTest, FileInReadOnlyFolderIsReportedAndTheRunGoesOnInMemory) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root, which writes through permission bits; the folder and non-folder "
                        "parent cases cover open failures instead";
    }
    TempDir dir;
    // The file has to be filled while it and its folder are still writable; the permissions are
    // taken away afterwards.
    std::string path = MakeStoreWithValues(dir);
    ASSERT_EQ(chmod(path.c_str(), 0400), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);
    CaptureLogSink errors;
    auto store = SqliteKeyValueStore::Open(path, errors);
    ExpectOneOpenErrorAndAWorkingMemoryStore(path, "the file is read-only (Permission denied)", errors,
                                             *store);
    // Removing a file needs write permission on its folder, so this must come before dir is
    // destroyed.
    chmod(dir.Path().c_str(), 0700);
}

}  // namespace
}  // namespace services

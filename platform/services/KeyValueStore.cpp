#include "platform/services/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "platform/services/Log.h"
#include "platform/services/Printable.h"

namespace services {

namespace {

using ValueMap = std::map<std::string, int32_t, std::less<>>;

// Long enough to ride out another process briefly holding the file, short enough not to freeze a frame
// loop for long when something is wrong.
constexpr int kBusyTimeoutMs = 1000;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// One log line per problem, of a length a person can read: SQLite's diagnostics (quick_check above
// all) may span several lines, and keys and paths may hold any character and be of any length.
constexpr std::size_t kShownKeyBytes = 200;
constexpr std::size_t kShownPathBytes = 512;
constexpr std::size_t kShownReasonBytes = 300;

std::string Shown(std::string_view key) {
    return Printable(key, kShownKeyBytes);
}

std::string ShownPath(std::string_view path) {
    return Printable(path, kShownPathBytes);
}

std::string ShownReason(std::string_view reason) {
    return Printable(reason, kShownReasonBytes);
}

// Only for failures of the system underneath does SQLite's last system error belong to them.
bool IsSystemFailure(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return true;
        default:
            return false;
    }
}

// The system's reason says far more than "unable to open database file" or "disk I/O error".
std::string ErrorText(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    const int systemError = sqlite3_system_errno(db);
    if (systemError != 0 && IsSystemFailure(sqlite3_extended_errcode(db))) {
        text += " (" + std::string(std::strerror(systemError)) + ")";
    }
    return text;
}

// Why the file cannot be opened for reading and writing, asked of the system directly: when the
// read-write open fails SQLite retries read-only and keeps that attempt's error, so a folder the
// user may not write to reads as "No such file or directory".
std::optional<std::string> OpenProblemOnDisk(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
        if (::access(path.c_str(), R_OK | W_OK) != 0) return std::strerror(errno);
        return std::nullopt;
    }
    if (errno != ENOENT) return std::strerror(errno);
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) parent = ".";
    if (::stat(parent.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
    if (::access(parent.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return std::nullopt;
}

std::string OpenErrorText(sqlite3* db, int rc, const std::string& path) {
    if (db == nullptr) return sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_CANTOPEN) {
        if (auto problem = OpenProblemOnDisk(path))
            return std::string(sqlite3_errmsg(db)) + " (" + *problem + ")";
    }
    return ErrorText(db);
}

// A file SQLite could open only for reading: the system says why (permissions, a read-only mount).
std::string ReadOnlyText(const std::string& path) {
    std::string text = "the file is read-only";
    if (::access(path.c_str(), W_OK) != 0) text += " (" + std::string(std::strerror(errno)) + ")";
    return text;
}

// Runs one statement to its end; `firstValue` receives the first column of the first row, if any.
std::string Run(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return ErrorText(db);
    Statement statement(raw);
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW && firstValue != nullptr) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(raw);
    return rc == SQLITE_DONE ? std::string() : ErrorText(db);
}

// Empty when the connection is ready for the store, otherwise what is wrong with it.
std::string Configure(sqlite3* db, const std::string& path) {
    if (sqlite3_db_readonly(db, "main") == 1) return ReadOnlyText(path);
    std::string journalMode;
    if (std::string error = Run(db, "PRAGMA journal_mode=WAL", &journalMode); !error.empty()) return error;
    if (journalMode != "wal")
        return "cannot switch to write-ahead logging (journal mode '" + journalMode + "')";
    if (std::string error = Run(db, "PRAGMA synchronous=NORMAL"); !error.empty()) return error;
    const char* createTable = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
    if (std::string error = Run(db, createTable); !error.empty()) return error;
    // A badly damaged file may fail the check after its first findings; those say more than the error.
    std::string check;
    std::string error = Run(db, "PRAGMA quick_check", &check);
    if (!check.empty() && check != "ok") return "integrity check failed: " + check;
    return error;
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    // A null pointer would bind SQL NULL, which an empty view may carry.
    const char* text = key.data() != nullptr ? key.data() : "";
    sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// What the file should hold but could not take (disk full, file gone read-only, locked by another
// process). Reads consult it first, so the rest of the run sees its own writes; a later successful write
// of the same key supersedes the entry. `cleared` records a DeleteAll that never reached the file.
struct PendingChanges {
    bool cleared = false;
    std::map<std::string, std::optional<int32_t>, std::less<>> entries;
};

}  // namespace

struct MemoryKeyValueStore::Impl {
    std::mutex mutex;
    ValueMap values;
};

MemoryKeyValueStore::MemoryKeyValueStore() : impl_(std::make_unique<Impl>()) {}
MemoryKeyValueStore::~MemoryKeyValueStore() = default;

int32_t MemoryKeyValueStore::GetInt(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->values.find(key);
    return found != impl_->values.end() ? found->second : 0;
}

void MemoryKeyValueStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->values.find(key);
    if (found != impl_->values.end()) {
        found->second = value;
    } else {
        impl_->values.emplace(std::string(key), value);
    }
}

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->values.find(key) != impl_->values.end();
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->values.find(key);
    if (found != impl_->values.end()) impl_->values.erase(found);
}

void MemoryKeyValueStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->values.clear();
}

struct SqliteKeyValueStore::Impl {
    Impl(std::string path, LogSink& errors) : path(std::move(path)), errors(errors) {}

    std::string path;
    LogSink& errors;
    std::mutex mutex;
    Connection db;
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    PendingChanges pending;

    std::string Prepare() {
        // Values a hand-edited file holds outside int32 (or not as integers at all) read as absent.
        const char* selectSql =
            "SELECT value FROM kv WHERE key = ?1 AND typeof(value) = 'integer'"
            " AND value BETWEEN -2147483648 AND 2147483647";
        const char* upsertSql =
            "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
        const std::pair<Statement*, const char*> all[] = {{&select, selectSql},
                                                          {&upsert, upsertSql},
                                                          {&remove, "DELETE FROM kv WHERE key = ?1"},
                                                          {&removeAll, "DELETE FROM kv"}};
        for (const auto& [statement, sql] : all) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
                SQLITE_OK) {
                return ErrorText(db.get());
            }
            statement->reset(raw);
        }
        return {};
    }

    // Steps a statement to its end; false (with the reason logged) when SQLite refused it.
    bool Execute(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
        int rc = sqlite3_step(statement);
        std::string error = rc == SQLITE_DONE ? std::string() : ErrorText(db.get());
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (error.empty()) return true;
        ReportWriteFailure(action, key, error);
        return false;
    }

    void ReportWriteFailure(std::string_view action, std::string_view key, const std::string& error) {
        std::string line = "KeyValueStore: cannot " + std::string(action);
        if (!key.empty()) line += " '" + Shown(key) + "'";
        line += " in '" + ShownPath(path) + "': " + ShownReason(error) +
                "; the change is kept in memory for this run";
        errors.Write(LogLevel::Error, line);
    }

    std::optional<int32_t> Read(std::string_view key) {
        auto found = pending.entries.find(key);
        if (found != pending.entries.end()) return found->second;
        if (pending.cleared) return std::nullopt;
        sqlite3_stmt* statement = select.get();
        BindKey(statement, key);
        int rc = sqlite3_step(statement);
        std::optional<int32_t> value;
        if (rc == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            errors.Write(LogLevel::Error, "KeyValueStore: cannot read '" + Shown(key) + "' from '" +
                                              ShownPath(path) + "': " + ShownReason(ErrorText(db.get())));
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return value;
    }

    void Write(std::string_view key, int32_t value) {
        sqlite3_stmt* statement = upsert.get();
        BindKey(statement, key);
        sqlite3_bind_int(statement, 2, value);
        if (Execute(statement, "store", key) && !pending.cleared) {
            Forget(key);
        } else {
            Remember(key, value);
        }
    }

    void Delete(std::string_view key) {
        sqlite3_stmt* statement = remove.get();
        BindKey(statement, key);
        if (Execute(statement, "delete", key)) {
            Forget(key);
        } else {
            Remember(key, std::nullopt);
        }
    }

    void Clear() {
        bool done = Execute(removeAll.get(), "delete every key", {});
        pending = PendingChanges{};
        pending.cleared = !done;
    }

    void Remember(std::string_view key, std::optional<int32_t> value) {
        auto found = pending.entries.find(key);
        if (found != pending.entries.end()) {
            found->second = value;
        } else {
            pending.entries.emplace(std::string(key), value);
        }
    }

    void Forget(std::string_view key) {
        auto found = pending.entries.find(key);
        if (found != pending.entries.end()) pending.entries.erase(found);
    }
};

std::unique_ptr<KeyValueStore> SqliteKeyValueStore::Open(const std::string& path, LogSink& errors) {
    auto impl = std::make_unique<Impl>(path, errors);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    impl->db.reset(raw);
    std::string problem;
    if (rc != SQLITE_OK) {
        problem = OpenErrorText(raw, rc, path);
    } else {
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        problem = Configure(raw, path);
        if (problem.empty()) problem = impl->Prepare();
    }
    if (!problem.empty()) {
        errors.Write(LogLevel::Error, "KeyValueStore: cannot use '" + ShownPath(path) + "': " +
                                          ShownReason(problem) + "; progress is kept in memory for this run");
        return std::make_unique<MemoryKeyValueStore>();
    }
    return std::unique_ptr<KeyValueStore>(new SqliteKeyValueStore(std::move(impl)));
}

SqliteKeyValueStore::SqliteKeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Impl's members go in reverse order: the statements are finalized before the connection closes.
SqliteKeyValueStore::~SqliteKeyValueStore() = default;

int32_t SqliteKeyValueStore::GetInt(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->Read(key).value_or(0);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(impl_->mutex);
    impl_->Write(key, value);
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->Read(key).has_value();
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    impl_->Delete(key);
}

void SqliteKeyValueStore::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->Clear();
}

}  // namespace services

#pragma once
// The persistent store of 32-bit integers by text key.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace services {

class LogSink;

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    // The stored value, or 0 when the key is absent.
    virtual int32_t GetInt(std::string_view key) const = 0;
    // Stores and commits the value before returning.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
};

// Lives only as long as the process: the store of tests, and the fallback when the file is unusable.
class MemoryKeyValueStore final : public KeyValueStore {
  public:
    MemoryKeyValueStore();
    ~MemoryKeyValueStore() override;
    int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One SQLite file. Every write is its own committed transaction, so a crash or a kill at any point
// loses no value whose SetInt had returned.
class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // Opens (or creates) the file. When the file is corrupt, unreadable or not writable, the reason
    // goes to `errors` and the store carries on in memory, so the game keeps running.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, LogSink& errors);

    ~SqliteKeyValueStore() override;
    int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

  private:
    struct Impl;
    explicit SqliteKeyValueStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace services

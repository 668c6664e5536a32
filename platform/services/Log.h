#pragma once
// The platform's two log channels. Every line is written whole, in one call, exactly as given.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace services {

enum class LogLevel { Info, Error };

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Information to stdout, errors to stderr, one line per call, flushed at once so that the two
// channels interleave in the order they were written.
class StdLogSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view line) override;
};

// Keeps every line in memory; tests compare them exactly.
class CaptureLogSink final : public LogSink {
  public:
    struct Line {
        LogLevel level;
        std::string text;
        bool operator==(const Line&) const = default;
    };

    void Write(LogLevel level, std::string_view line) override;
    std::vector<Line> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace services

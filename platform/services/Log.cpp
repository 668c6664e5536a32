/*
 * Sends log lines either to the process's standard streams or into a list in memory. The memory
 * sink's methods all take the same mutex, and its readers hand back copies, so a caller can go
 * through them while other threads keep writing.
 */
#include "platform/services/Log.h"

#include <cstdio>

namespace services {

void StdLogSink::Write(LogLevel level, std::string_view line) {
    std::FILE* stream = level == LogLevel::Error ? stderr : stdout;
    // One fwrite of the whole line keeps it from being split by a writer on another thread.
    std::string whole;
    // The extra byte is for the newline, so building the line takes at most one allocation.
    whole.reserve(line.size() + 1);
    whole.append(line).push_back('\n');
    std::fwrite(whole.data(), 1, whole.size(), stream);
    std::fflush(stream);
}

void CaptureLogSink::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(line)});
}

std::vector<CaptureLogSink::Line> CaptureLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CaptureLogSink::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const Line& line : lines_) {
        if (line.level == level) texts.push_back(line.text);
    }
    return texts;
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace services

#include "platform/vendors/AnalyticsRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/services/Json.h"
#include "platform/services/Printable.h"
#include "platform/services/Services.h"

namespace vendors {
namespace {

constexpr std::size_t kShownPathBytes = 512;

}  // namespace

AnalyticsRecorder::AnalyticsRecorder(std::optional<std::string> eventsFile) {
    if (!eventsFile || eventsFile->empty()) return;
    path_ = *eventsFile;
    // Non-blocking only to open: a FIFO nobody reads is refused at once instead of holding up
    // the start of the game.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        services::LogError("analytics: cannot append to the events file '" +
                           services::Printable(path_, kShownPathBytes) + "': " + std::strerror(errno));
        return;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

AnalyticsRecorder::~AnalyticsRecorder() {
    CloseFile();
}

void AnalyticsRecorder::Record(std::string service, std::string event, bool serviceStarted) {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    AnalyticsRecord record{std::move(service), std::move(event), engine ? engine->clock().time : 0.0,
                           serviceStarted};
    if (fd_ >= 0) {
        Append(services::JsonWriter()
                   .Set("service", record.service)
                   .Set("event", record.event)
                   .Set("time", record.gameTime)
                   .Set("started", record.serviceStarted)
                   .Dump() +
               '\n');
    }
    records_.push_back(std::move(record));
}

// One write per record where the system allows, so readers of the file never see half a line
// from this writer; after a failure (a full disk, a reader gone) the file is given up, so the
// failure is reported once rather than once per event.
void AnalyticsRecorder::Append(const std::string& line) {
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t count = ::write(fd_, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            services::LogError(
                "analytics: cannot write to the events file '" + services::Printable(path_, kShownPathBytes) +
                "': " + std::strerror(count < 0 ? errno : EIO) + "; later events are kept in memory only");
            CloseFile();
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

void AnalyticsRecorder::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<std::string> AnalyticsRecorder::EventsOf(const std::string& service) const {
    std::vector<std::string> events;
    for (const AnalyticsRecord& record : records_) {
        if (record.service == service) events.push_back(record.event);
    }
    return events;
}

}  // namespace vendors

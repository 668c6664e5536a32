/*
 * Prepares the command lines of game runs, runs them as child processes and reads back the events
 * they wrote. A test starts its servers first, then builds a run with Headless, runs it, and only
 * then asks for Events. Every run of one test shares the fixture's folder and its fixed file
 * names, so a second run finds the store the first one left.
 */
#include "AppRunFixture.h"

#include <sstream>
#include <stdexcept>

#include "platform/services/Json.h"
#include "support/Files.h"

namespace apptest {

using testing_support::HeadlessRun;
using testing_support::ProcessResult;

std::string AppRunFixture::WriteScript(const std::string& text) const {
    const std::string path = File("script.txt");
    testing_support::WriteFile(path, text);
    return path;
}

std::string AppRunFixture::BusyRunScript() {
    return (std::filesystem::path(POUNCE_CONTENT_DIR).parent_path() / "tests/app/data/busy_run.script")
        .string();
}

void AppRunFixture::StartBackend(const std::vector<std::string>& faults, const std::filesystem::path& root) {
    // The old backend is destroyed before the new one is constructed; assignment alone would have
    // both alive at once.
    backend_.reset();
    backend_ = std::make_unique<InProcessBackend>(root);
    for (const std::string& fault : faults) {
        std::string error;
        // A refused fault fails the test but does not stop the loop, so the remaining faults are
        // still added.
        EXPECT_TRUE(backend_->Faults().AddArgument(fault, error)) << error;
    }
}

InProcessBackend& AppRunFixture::Backend() {
    if (!backend_) throw std::logic_error("no dev backend was started");
    return *backend_;
}

HeadlessRun AppRunFixture::Headless(double seconds, const std::string& script) const {
    std::ostringstream duration;
    // The stream's default six significant digits apply: 2 becomes "2" and 1e9 becomes "1e+09".
    duration << seconds;
    // The backend's address is copied in here, so a backend started or replaced afterwards is not
    // the one this run talks to.
    return {.seconds = duration.str(),
            .storePath = StorePath(),
            .backendUrl = backend_ ? backend_->BaseUrl() : testing_support::LoopbackServer::RefusingUrl("/"),
            .settings = {"analytics.events_file=" + EventsFile()},
            .scriptPath = script.empty() ? "" : WriteScript(script)};
}

ProcessResult AppRunFixture::Run(const HeadlessRun& run) const {
    return testing_support::RunProcess(run.Argv());
}

ProcessResult AppRunFixture::RunPounce(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv = {POUNCE_BINARY, "--set", "store.path=" + StorePath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return testing_support::RunProcess(argv);
}

std::vector<RecordedEvent> AppRunFixture::Events() const {
    std::vector<RecordedEvent> events;
    for (const std::string& line : testing_support::Lines(testing_support::ReadFile(EventsFile()))) {
        const auto record = services::JsonValue::Parse(line);
        const auto service = record ? record->Find("service") : std::nullopt;
        const auto name = record ? record->Find("event") : std::nullopt;
        const auto time = record ? record->Find("time") : std::nullopt;
        const auto started = record ? record->Find("started") : std::nullopt;
        // A line that does not parse leaves all four empty and is reported here too. A key that is
        // present with the wrong type passes: the time then reads as -1 and started as false.
        if (!service || !name || !time || !started) {
            ADD_FAILURE() << "not an event record: " << line;
            continue;
        }
        events.push_back({service->Text(), name->Text(), time->AsNumber().value_or(-1.0),
                          started->AsBool().value_or(false)});
    }
    return events;
}

}  // namespace apptest

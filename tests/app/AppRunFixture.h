#pragma once
// What the end-to-end tests of the game start from: a fresh folder for a run's files (its store,
// its analytics events, its script), the servers it talks to (the dev backend in this test
// program, or a loopback server whose every answer the test gives), the command line of a headless
// run against them, and the events the run recorded. Tests that step an engine of their own here
// run it through the headless runner with this program's log captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InProcessBackend.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "support/HeadlessRun.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace apptest {

// One line of a run's events file: what a simulated analytics service was told, and when.
struct RecordedEvent {
    std::string service;
    std::string name;
    double time = 0.0;  // game time
    bool started = false;
};

class AppRunFixture : public testing::Test {
  protected:
    const std::filesystem::path& Folder() const { return dir_.Path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }
    std::string StorePath() const { return File("progress.db"); }
    std::string EventsFile() const { return File("events.jsonl"); }
    // Writes the script of a run into the folder; returns its path.
    std::string WriteScript(const std::string& text) const;
    // Ten busy minutes of the whole SDK, to be run against the dev backend.
    static std::string BusyRunScript();

    // The dev backend in this test program over `root`, each fault "PATH=FAULT" as pounce-backend's
    // --fault takes it; it replaces the one started before.
    void StartBackend(const std::vector<std::string>& faults = {},
                      const std::filesystem::path& root = ShippedBackendFolder());
    InProcessBackend& Backend();
    // Started by the test once it has its routes.
    testing_support::LoopbackServer& Server() { return server_; }

    // `seconds` of frame clock headless, the store and the events file in the folder, following
    // `script` when one is given. The three servers are the backend when one was started, else a
    // port where nothing listens, so that a run never reaches a server the test did not start;
    // settings added to the run win over them.
    testing_support::HeadlessRun Headless(double seconds, const std::string& script = "") const;
    // To its end, without a bound.
    testing_support::ProcessResult Run(const testing_support::HeadlessRun& run) const;
    // pounce with `arguments` after the setting of its store.
    testing_support::ProcessResult RunPounce(const std::vector<std::string>& arguments) const;
    // The events file of the run, in order; a line that is not an event record fails the test.
    std::vector<RecordedEvent> Events() const;

    const services::CaptureLogSink& Log() const { return log_; }

  private:
    testing_support::TempDir dir_;
    services::CaptureLogSink log_;
    services::ServiceSet services_{&log_};
    services::ScopedServices scope_{services_};
    testing_support::LoopbackServer server_;
    std::unique_ptr<InProcessBackend> backend_;  // last, so that it stops first
};

}  // namespace apptest

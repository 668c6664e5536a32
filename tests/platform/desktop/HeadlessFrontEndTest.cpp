// The headless front end: fixed frame steps; before each one every transfer in flight gets its
// outcome, within a wall-clock bound; paced on the wall clock instead, it never waits. It draws
// nothing, but drops the frame's debug lines as the window does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/HeadlessFrontEnd.h"
#include "platform/engine/Engine.h"
#include "platform/render/DebugLines.h"
#include "platform/services/Services.h"
#include "support/LoopbackServer.h"

namespace {

using desktop::HeadlessConfig;
using desktop::HeadlessFrontEnd;
using testing_support::LoopbackServer;

class HeadlessFrontEndTest : public testing::Test {
  protected:
    HeadlessFrontEndTest() : scope_(set_) {
        server_.ServeHeld("/held", 200, "held answer");
        server_.Route("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content("slow answer", "text/plain");
        });
        server_.Start();
    }

    std::shared_ptr<services::HttpRequest> Get(const std::string& path) {
        return http_.Get(server_.Url(path));
    }

    // `frames` steps of a front end started now.
    std::vector<std::optional<double>> Steps(HeadlessConfig config, int frames) {
        HeadlessFrontEnd frontEnd(http_, config);
        frontEnd.Start();
        std::vector<std::optional<double>> steps;
        for (int i = 0; i < frames; ++i)
            steps.push_back(frontEnd.NextFrameStep());
        return steps;
    }

    services::CaptureLogSink log_;
    services::ServiceSet set_{&log_};
    services::ScopedServices scope_;
    LoopbackServer server_;
    services::CurlHttpClient http_;
};

TEST_F(HeadlessFrontEndTest, StepsFixedFrames) {
    for (const bool waitForTransfers : {true, false}) {
        SCOPED_TRACE(waitForTransfers);
        EXPECT_EQ(Steps({.frameStep = 0.25, .waitForTransfers = waitForTransfers}, 3),
                  (std::vector<std::optional<double>>{0.25, 0.25, 0.25}));
    }
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(HeadlessFrontEndTest, AFrameWaitsUntilTheTransferInFlightHasItsOutcome) {
    const auto request = Get("/slow");
    EXPECT_EQ(Steps({.frameStep = 0.25}, 1), std::vector<std::optional<double>>{0.25});
    ASSERT_TRUE(request->IsDone()) << "the outcome is handed over before the frame";
    EXPECT_EQ(request->Result().body, "slow answer");
    EXPECT_EQ(http_.InFlight(), 0u);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(HeadlessFrontEndTest, AWaitBeyondTheWallClockBoundEndsTheRunAndSaysSo) {
    const auto request = Get("/held");
    EXPECT_EQ(Steps({.maxWaitSeconds = 0.2}, 1), std::vector<std::optional<double>>{std::nullopt});
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(log_.Texts(services::LogLevel::Error),
              std::vector<std::string>{
                  "headless: a transfer got no outcome within 0.200000 s of waiting; stopping the run"});
}

TEST_F(HeadlessFrontEndTest, AnInterruptEndsAWaitEarlyAndTheFrameGoesOn) {
    const auto request = Get("/held");
    const std::atomic<bool> interrupt{true};
    EXPECT_EQ(Steps({.frameStep = 0.25, .maxWaitSeconds = 60.0, .interrupt = &interrupt}, 1),
              std::vector<std::optional<double>>{0.25});
    EXPECT_FALSE(request->IsDone());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(HeadlessFrontEndTest, PacedOnTheWallClockItNeverWaitsForATransfer) {
    const auto request = Get("/held");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Steps({.frameStep = 0.02, .maxWaitSeconds = 0.0, .waitForTransfers = false}, 6),
              std::vector<std::optional<double>>(6, 0.02));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(request->IsDone());
    // The sixth frame starts once five frames' worth of wall clock have passed.
    EXPECT_GE(elapsed.count(), 5 * 0.02);
    EXPECT_TRUE(log_.Lines().empty());
}

// Nothing draws them headless, and a frame's lines must not pile up over a long run.
TEST_F(HeadlessFrontEndTest, ADrawnFrameDropsItsDebugLines) {
    HeadlessFrontEnd frontEnd(http_, {});
    engine::Engine engine;
    for (int frame = 0; frame < 3; ++frame) {
        render::DebugLines::Add({0, 0, 0}, {1, 0, 0});
        render::DebugLines::Add({0, 0, 0}, {0, 1, 0});
        frontEnd.DrawFrame(engine, {});
        EXPECT_TRUE(render::DebugLines::Lines().empty()) << "frame " << frame;
    }
}

}  // namespace

#pragma once
// The window's twin with nobody at it: it draws nothing, hears no events and steps fixed frames.
// Before each frame it waits, bounded by the wall clock, until every transfer in flight has its
// outcome and hands the outcomes over, so the frame clock never runs ahead of the network and
// runs repeat exactly. Links are recorded and logged instead of opened; sounds are tracked, not heard.
#include <atomic>
#include <chrono>
#include <optional>

#include "platform/desktop/FrontEnd.h"
#include "platform/media/TrackingMixer.h"
#include "platform/render/DebugLines.h"
#include "platform/services/Http.h"
#include "platform/services/UrlOpener.h"

namespace desktop {

struct HeadlessConfig {
    double frameStep = 1.0 / 60.0;  // seconds of frame clock per frame
    double maxWaitSeconds = 30.0;   // wall-clock bound on waiting for one transfer
    // Off, frames are paced on the wall clock and never wait, as on a device: outcomes arrive in
    // the frame their transfer ends in, and a server that never answers never holds a frame up.
    bool waitForTransfers = true;
    const std::atomic<bool>* interrupt = nullptr;  // when it turns true, a wait ends early
};

class HeadlessFrontEnd final : public FrontEnd {
  public:
    HeadlessFrontEnd(services::HttpClient& transfers, HeadlessConfig config);

    void Start() override;
    void PollEvents(const std::function<void(FrontEndEvent)>&) override {}
    // Nothing when a transfer got no outcome within the wall-clock bound.
    std::optional<double> NextFrameStep() override;
    // Nothing is drawn; the frame's debug lines go as the window's do once drawn.
    void DrawFrame(const engine::Engine&, const Overlays&) override { render::DebugLines::Clear(); }
    void PresentFrame() override {}
    UiInput TakeInput() override { return {}; }
    services::UrlOpener& links() override { return links_; }
    media::AudioMixer& audio() override { return audio_; }
    // Only a script fills it.
    input::InputState& input() override { return input_; }

  private:
    bool WaitForTransfers();
    bool Interrupted() const;

    services::HttpClient& transfers_;
    HeadlessConfig config_;
    services::RecordingUrlOpener links_;
    media::TrackingMixer audio_;
    input::InputState input_;
    std::chrono::steady_clock::time_point wallStart_;
    double stepped_ = 0.0;  // seconds of frame clock handed out
};

}  // namespace desktop

#include "platform/desktop/WindowFrontEnd.h"

#include <time.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/desktop/SdlAudioMixer.h"
#include "platform/media/TrackingMixer.h"
#include "platform/services/Services.h"

namespace desktop {
namespace {

// At most 60 frames a second, as on the phone: the level's melee and proximity damage count per
// frame, so a fight is as hard on a fast desktop as the content was tuned for. Where the driver
// ignores vsync (a virtual display) frames would otherwise also spin a core for nothing.
constexpr std::chrono::duration<double> kMinFrameTime(1.0 / 60.0);

void WritePng(const std::string& path, const services::DecodedImage& image, double time) {
    std::ofstream out(path, std::ios::binary);
    out << services::EncodePng(image);
    if (out) {
        services::LogInfo("pounce: screenshot written to " + path + " at " + std::to_string(time) + " s");
    } else {
        services::LogError("pounce: cannot write the screenshot to " + path);
    }
}

// A window without a sound device still runs, silently, with the same tracking.
std::unique_ptr<media::AudioMixer> OpenAudio() {
    std::string error;
    if (auto device = SdlAudioMixer::Open(error)) return device;
    services::LogInfo("pounce: no sound (" + error + "); playing silently");
    return std::make_unique<media::TrackingMixer>();
}

// All of the process's threads, the GL driver's among them.
double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::Open(const std::string& title, WindowConfig config,
                                                     std::string& error) {
    std::unique_ptr<Window> window = Window::Open(title, error);
    if (!window) return nullptr;
    return std::unique_ptr<WindowFrontEnd>(
        new WindowFrontEnd(std::move(window), OpenAudio(), std::move(config)));
}

WindowFrontEnd::WindowFrontEnd(std::unique_ptr<Window> window, std::unique_ptr<media::AudioMixer> audio,
                               WindowConfig config)
    : window_(std::move(window)), audio_(std::move(audio)), config_(std::move(config)) {
    scene_.ShowDebugLines(config_.debugLines);
    if (!config_.frameTimesPath.empty()) {
        frameTimes_.open(config_.frameTimesPath, std::ios::trunc);
        if (!frameTimes_) services::LogError("pounce: cannot write frame times to " + config_.frameTimesPath);
        lastCpu_ = ProcessCpuMilliseconds();
    }
}

void WindowFrontEnd::Start() {
    const WindowSize size = window_->size();
    services::LogInfo("pounce: window " + std::to_string(size.width) + "x" + std::to_string(size.height));
    lastFrame_ = std::chrono::steady_clock::now();
    statsSince_ = lastFrame_;
}

void WindowFrontEnd::PollEvents(const std::function<void(FrontEndEvent)>& handle) {
    if (inputState_.lockState() != appliedLock_ || inputState_.cursorVisible() != appliedVisible_) {
        appliedLock_ = inputState_.lockState();
        appliedVisible_ = inputState_.cursorVisible();
        window_->ApplyCursor(appliedLock_, appliedVisible_);
    }
    window_->PollEvents(handle, inputState_);
}

std::optional<double> WindowFrontEnd::NextFrameStep() {
    std::this_thread::sleep_until(lastFrame_ + kMinFrameTime);
    const auto now = std::chrono::steady_clock::now();
    const double step = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (frameTimes_.is_open()) {
        const double cpu = ProcessCpuMilliseconds();
        frameTimes_ << step * 1000.0 << ' ' << cpu - lastCpu_ << '\n';
        lastCpu_ = cpu;
    }
    return std::min(step, config_.maxFrameStep);
}

// The frame opens in the render pass and closes after the step, so the OnGUI pass, which runs
// after the render pass, is drawn into it as it closes.
void WindowFrontEnd::DrawFrame(const engine::Engine& engine, const Overlays& overlays) {
    window_->BeginFrame();
    frameBegun_ = true;
    ++framesDrawn_;
    frameTime_ = engine.clock().unscaledTime;
    const WindowSize pixels = window_->drawableSize();
    scene_.Begin(engine, pixels.width, pixels.height);
    renderer_.DrawBackdrop(engine, [this] { scene_.DrawSkyUnderBackdrop(); });
    scene_.Finish();
    input_ = renderer_.Draw(engine, overlays);
    if (config_.renderStats) LogStats();
}

void WindowFrontEnd::LogStats() {
    ++statsFrames_;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - statsSince_).count();
    if (seconds < 1.0) return;
    const RenderStats& stats = scene_.stats();
    services::LogInfo("render: " + std::to_string(stats.drawCalls) + " draw calls (" +
                      std::to_string(stats.shadowDrawCalls) + " for shadows), " +
                      std::to_string(stats.renderersDrawn) + " renderers drawn, " +
                      std::to_string(stats.renderersCulled) + " culled, edges " +
                      (stats.smoothedEdges ? "smoothed, " : "as drawn, ") +
                      std::to_string(seconds * 1000.0 / statsFrames_) + " ms a frame");
    statsSince_ = now;
    statsFrames_ = 0;
}

void WindowFrontEnd::PresentFrame() {
    if (!frameBegun_) return;
    frameBegun_ = false;
    renderer_.DrawGui();
    window_->RenderFrame();
    const bool due = config_.screenshotSeconds > 0.0 ? frameTime_ >= config_.screenshotSeconds
                                                     : framesDrawn_ == config_.screenshotFrame;
    if (!config_.screenshotPath.empty() && !screenshotTaken_ && due) {
        WritePng(config_.screenshotPath, window_->ReadPixels(), frameTime_);
        screenshotTaken_ = true;
    }
    window_->Present();
}

UiInput WindowFrontEnd::TakeInput() {
    return std::exchange(input_, {});
}

}  // namespace desktop

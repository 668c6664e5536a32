#include "app/pounce/KnownSettings.h"

#include <climits>
#include <string>
#include <vector>

namespace pounce {
namespace {

using services::SettingRule;

// Longer than any wait, load or ad a test could want, and short enough that every duration
// conversion and the countdown's whole seconds stay far inside their types.
constexpr double kMaxDelaySeconds = 24 * 60 * 60;
// A frame step of nothing never ends a run, and a step below a tenth of a millisecond makes a
// ten-second run a hundred thousand frames; above a second the game no longer runs in frames.
constexpr double kMinFrameStep = 0.0001;
constexpr double kMaxFrameStep = 1.0;

std::vector<SettingRule> Rules() {
    std::vector<SettingRule> rules = {
        SettingRule::Text("app.package_id"),
        SettingRule::Text("ads.base_url"),
        SettingRule::Text("analytics.base_url"),
        SettingRule::Text("crosspromo.base_url"),
        SettingRule::Text("crosspromo.store_base_url"),
        // The menu's links: the app's store page, the maker's developer page, the privacy policy.
        SettingRule::Text("links.store"),
        SettingRule::Text("links.developer"),
        SettingRule::Text("links.privacy"),
        // Scene 0 reads it as JSON into a bool field; the scene loader reports any other value.
        SettingRule::Text("sdk.debug_log"),
        SettingRule::Text("analytics.events_file"),
        SettingRule::Text("store.path"),
        SettingRule::Number("headless.frame_step", kMinFrameStep, kMaxFrameStep),
        SettingRule::Number("headless.max_wait_seconds", 0.0, kMaxDelaySeconds),
        SettingRule::Bool("headless.wait_for_transfers"),
        SettingRule::Number("window.max_frame_step", kMinFrameStep, kMaxFrameStep),
        SettingRule::Text("window.screenshot"),
        // Frames count from 1.
        SettingRule::Integer("window.screenshot_frame", 1, INT_MAX),
        // Seconds of the run's frame clock; 0 leaves the frame setting in charge.
        SettingRule::Number("window.screenshot_seconds", 0.0, kMaxDelaySeconds),
        // The length of one physics step; the same bounds as a frame's.
        SettingRule::Number("physics.fixed_step", kMinFrameStep, kMaxFrameStep),
        // The renderer's quality level (render::QualitySettings): 2 or 3.
        SettingRule::Integer("render.quality", 2, 3),
        // The seed of the game's random numbers (engine::Random); 0 takes one from the clock (1 in
        // an autoplay run, which must replay).
        SettingRule::Integer("game.seed", 0, INT_MAX),
        // The window draws render::DebugLines over the scene.
        SettingRule::Bool("render.debug_lines"),
        // The window logs its draw calls and frame time once a second.
        SettingRule::Bool("render.stats"),
        // A file the window writes every frame's milliseconds to.
        SettingRule::Text("render.frame_times"),
        // Bounds of every transfer (services::HttpLimits::FromSettings); none can be turned off.
        SettingRule::Number("http.timeout_seconds", 0.001, kMaxDelaySeconds),
        SettingRule::Number("http.connect_timeout_seconds", 0.001, kMaxDelaySeconds),
        SettingRule::Integer("http.low_speed_bytes_per_second", 1, INT_MAX),
        SettingRule::Integer("http.low_speed_seconds", 1, static_cast<int>(kMaxDelaySeconds)),
    };
    // The simulated ad networks' behaviour (vendors::NetworkBehaviour::FromSettings).
    for (const char* network : {"admob", "unity", "ironsource", "applovin"}) {
        const std::string prefix = std::string("vendors.") + network + ".";
        rules.push_back(SettingRule::Choice(prefix + "load", {"ok", "fail"}));
        rules.push_back(SettingRule::Number(prefix + "load_seconds", 0.0, kMaxDelaySeconds));
        rules.push_back(SettingRule::Text(prefix + "fail_message"));
        rules.push_back(SettingRule::Choice(prefix + "show", {"reward", "skip", "close"}));
        rules.push_back(SettingRule::Number(prefix + "ad_seconds", 0.0, kMaxDelaySeconds));
    }
    return rules;
}

}  // namespace

const services::SettingsSchema& KnownSettings() {
    static const services::SettingsSchema schema(Rules());
    return schema;
}

bool ValidateSettings(const services::Settings& settings, services::LogSink& log) {
    const services::SettingsReport report = KnownSettings().Check(settings);
    for (const auto* lines : {&settings.Notices(), &report.warnings, &report.errors}) {
        for (const std::string& line : *lines)
            log.Write(services::LogLevel::Error, "settings: " + line);
    }
    return report.errors.empty();
}

}  // namespace pounce

#include "app/pounce/Game.h"

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "app/pounce/AllComponents.h"
#include "app/pounce/ContentCaches.h"
#include "app/pounce/FrameDriver.h"
#include "app/pounce/GameServices.h"
#include "app/pounce/KnownSettings.h"
#include "app/pounce/LevelListsCheck.h"
#include "app/pounce/QuitSignals.h"
#include "app/pounce/Script.h"
#include "platform/desktop/HeadlessFrontEnd.h"
#include "platform/desktop/WindowFrontEnd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneData.h"
#include "platform/media/AnimatorSet.h"
#include "platform/media/AudioSet.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/HttpLimits.h"
#include "platform/services/Services.h"
#include "platform/ui/Font.h"
#include "platform/ui/GuiPass.h"
#include "platform/vendors/SimulatedVendors.h"

namespace pounce {
namespace {

namespace fs = std::filesystem;

constexpr int kContentProblems = 1;
constexpr int kBadInput = 2;
constexpr int kTransferTimedOut = 3;
constexpr int kAutoplayFailed = 4;

fs::path ContentDir(const Options& options) {
    return options.contentDir ? fs::path(*options.contentDir) : fs::path(POUNCE_CONTENT_DIR);
}

// The settings file with the command line's overrides over it.
bool LoadSettings(const Options& options, const fs::path& content, services::Settings& settings,
                  services::LogSink& log) {
    const std::string path = options.settingsPath.value_or((content / "settings.cfg").string());
    if (auto error = settings.LoadFile(path)) {
        log.Write(services::LogLevel::Error, "settings: " + *error);
        return false;
    }
    for (const std::string& override : options.overrides) {
        if (!settings.ApplyOverride(override)) {
            log.Write(services::LogLevel::Error, "settings: --set expects key=value, got '" + override + "'");
            return false;
        }
    }
    return ValidateSettings(settings, log);
}

int CheckContent(const fs::path& content, const services::Settings& settings, services::LogSink& log) {
    // Authored sounds and text resources (a camera's state list) are loaded as their fields are
    // read, so one that does not load counts as a problem of its scene; the cache's error line
    // goes to the log.
    services::FolderResources resources(content / "resources");
    services::ServiceSet checking{.log = &log, .resources = &resources};
    const services::ScopedServices scopedServices(checking);
    const ContentCaches caches(content, nullptr);
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    LevelListsCheck levelLists;
    const auto problems = engine::ContentFolder(content, registry, &settings).Check(&levelLists);
    for (const std::string& problem : problems)
        log.Write(services::LogLevel::Error, problem);
    log.Write(problems.empty() ? services::LogLevel::Info : services::LogLevel::Error,
              "content: " + std::to_string(problems.size()) + " problem(s) in " + content.string());
    return problems.empty() ? 0 : kContentProblems;
}

// Nothing in `script` without --script; false when the script cannot be read or parsed.
bool ReadScript(const Options& options, std::optional<Script>& script, services::LogSink& log) {
    if (!options.scriptPath) return true;
    std::string error;
    script = Script::Load(*options.scriptPath, error);
    if (script) return true;
    log.Write(services::LogLevel::Error, "script " + *options.scriptPath + ": " + error);
    return false;
}

struct FrontEndChoice {
    std::unique_ptr<desktop::FrontEnd> frontEnd;
    std::optional<double> seconds;  // how long to run; nothing: until the window is closed
};

desktop::WindowConfig ReadWindowConfig(const services::Settings& settings) {
    desktop::WindowConfig config;
    config.maxFrameStep = settings.GetDouble("window.max_frame_step", config.maxFrameStep);
    config.screenshotPath = settings.GetString("window.screenshot");
    config.screenshotFrame = settings.GetInt("window.screenshot_frame", config.screenshotFrame);
    config.screenshotSeconds = settings.GetDouble("window.screenshot_seconds", config.screenshotSeconds);
    config.debugLines = settings.GetBool("render.debug_lines", config.debugLines);
    config.renderStats = settings.GetBool("render.stats", config.renderStats);
    config.frameTimesPath = settings.GetString("render.frame_times");
    return config;
}

desktop::HeadlessConfig ReadHeadlessConfig(const services::Settings& settings) {
    desktop::HeadlessConfig config;
    config.frameStep = settings.GetDouble("headless.frame_step", config.frameStep);
    config.maxWaitSeconds = settings.GetDouble("headless.max_wait_seconds", config.maxWaitSeconds);
    config.waitForTransfers = settings.GetBool("headless.wait_for_transfers", config.waitForTransfers);
    config.interrupt = &QuitSignals::received();
    return config;
}

// A window unless --headless, or when there is no display (or no GL 3.3 core context on it); the
// headless front end waits on `http`. A window runs until it is closed unless told otherwise.
FrontEndChoice BuildFrontEnd(const Options& options, const services::Settings& settings,
                             services::HttpClient& http, services::LogSink& log) {
    if (!options.headless) {
        std::string error;
        if (auto window = desktop::WindowFrontEnd::Open("Pounce", ReadWindowConfig(settings), error))
            return {std::move(window), options.secondsGiven ? std::optional(options.seconds) : std::nullopt};
        log.Write(services::LogLevel::Info, "pounce: no window (" + error + "); running headless");
    }
    // An autoplay run goes on until its last level ends.
    const bool bounded = options.secondsGiven || !options.autoplay;
    return {std::make_unique<desktop::HeadlessFrontEnd>(http, ReadHeadlessConfig(settings)),
            bounded ? std::optional(options.seconds) : std::nullopt};
}

// The build list, the pumps that hand background work over at the end of each frame, and the
// first scene on its way. False when there is no scene to run.
bool BuildEngine(engine::Engine& engine, const engine::ComponentRegistry& registry, const fs::path& content,
                 const services::Settings& settings, services::HttpClient& http, vendors::AdScheduler& ads,
                 media::AudioMixer& audio, ContentCaches& caches, services::LogSink& log, bool autoplay) {
    std::vector<std::string> problems;
    engine.SetBuildList(engine::ContentFolder(content, registry, &settings).BuildList(problems));
    engine.SetSceneContext(engine::ContentFolder(content, registry, &settings).Context());
    for (const std::string& problem : problems)
        log.Write(services::LogLevel::Error, problem);
    if (engine.buildList().empty()) return false;
    // In range: the settings table checked it before anything started.
    engine.clock().fixedDeltaTime = settings.GetDouble("physics.fixed_step", engine.clock().fixedDeltaTime);
    render::QualitySettings::SetQualityLevel(
        settings.GetInt("render.quality", render::QualitySettings::GetQualityLevel()));
    // An autoplay run is a replay: without a seed of its own it takes 1, not the clock.
    const int seed = settings.GetInt("game.seed", 0);
    engine::Random::InitState(
        seed != 0  ? static_cast<uint64_t>(seed)
        : autoplay ? 1u
                   : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine.AddCompletionPump([&http] { http.DeliverCompleted(); });
    engine.AddCompletionPump([&ads, &engine] { ads.Pump(engine.clock().unscaledTime); });
    // Sounds play on the unscaled clock: a paused game (time scale 0) still plays its music.
    engine.AddCompletionPump([&audio, &engine] { audio.Advance(engine.clock().unscaledDeltaTime); });
    // A scene's models go with it: once another has loaded, what it no longer uses is freed, and
    // the allocator gives the pages freed with the last scene back to the system (else they stay
    // the process's, in the middle of its heap, and the next scene's peak comes on top of them).
    engine.AddCompletionPump(
        [&engine, &caches, shown = static_cast<const engine::Scene*>(nullptr)]() mutable {
            if (std::exchange(shown, engine.activeScene()) == engine.activeScene()) return;
            caches.DropUnused();
            malloc_trim(0);
        });
    engine.LoadScene(0);
    return true;
}

int Run(engine::Engine& engine, const FrontEndChoice& front, vendors::SimulatedVendors& vendors,
        const std::optional<Script>& script, const Options& options) {
    const QuitSignals quitSignals;
    FrameDriver driver(engine, *front.frontEnd, vendors.adDisplay(), vendors.alertBoxes(),
                       &quitSignals.received());
    std::optional<Autoplay> autoplay;
    if (options.autoplay)
        autoplay.emplace(engine, front.frontEnd->input(),
                         AutoplayOptions{.level = options.autoplayLevel, .lose = options.autoplayLose});
    const auto outcome =
        driver.Run(front.seconds, script ? &*script : nullptr, autoplay ? &*autoplay : nullptr);
    if (outcome == FrameDriver::Outcome::TransferTimedOut) return kTransferTimedOut;
    return autoplay && !autoplay->succeeded() ? kAutoplayFailed : 0;
}

}  // namespace

// One step after another, each built after what it uses and so gone before it: HTTP outlives the
// headless front end that waits on it, the front end the services that hand its links out, and
// the services, the vendors and the component types the engine.
int RunGame(const Options& options, services::LogSink& log) {
    const fs::path content = ContentDir(options);
    services::Settings settings;
    if (!LoadSettings(options, content, settings, log)) return kBadInput;
    if (options.checkContent) return CheckContent(content, settings, log);
    std::optional<Script> script;
    if (!ReadScript(options, script, log)) return kBadInput;

    services::CurlHttpClient http(services::HttpLimits::FromSettings(settings));
    const FrontEndChoice front = BuildFrontEnd(options, settings, http, log);
    const GameServices services(content, settings, log, http, front.frontEnd->links());
    vendors::SimulatedVendors vendors(settings, services.app());
    ui::Font::UseFolder((content / "fonts").string());
    ContentCaches caches(content, &front.frontEnd->audio());
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    engine::Engine engine;
    // Its mesh comes from the static geometry of the level's map part (NavMeshSurface).
    const navigation::NavWorld navigation(engine);
    physics::PhysicsWorld physics(engine);
    caches.ServeMeshes(physics.meshes());
    gui::GuiPass::Attach(engine);
    if (!BuildEngine(engine, registry, content, settings, http, vendors.adScheduler(),
                     front.frontEnd->audio(), caches, log, options.autoplay))
        return kContentProblems;
    return Run(engine, front, vendors, script, options);
}

}  // namespace pounce

#include "app/pounce/Game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/pounce/HeadlessRunner.h"
#include "app/pounce/QuitSignals.h"
#include "app/pounce/Script.h"
#include "app/pounce/WindowRunner.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneData.h"
#include "platform/media/MediaComponents.h"
#include "platform/services/Services.h"
#include "platform/ui/UiComponents.h"
#include "platform/vendors/AdScheduler.h"
#include "platform/vendors/AnalyticsRecorder.h"
#include "platform/vendors/SimulatedAdMob.h"
#include "platform/vendors/SimulatedAppLovin.h"
#include "platform/vendors/SimulatedIronSource.h"
#include "platform/vendors/SimulatedUnityAds.h"
#include "platform/vendors/Vendors.h"
#include "sdk/SdkComponents.h"

namespace pounce {
namespace {

namespace fs = std::filesystem;

fs::path ContentDir(const Options& options) {
    return options.contentDir ? fs::path(*options.contentDir) : fs::path(POUNCE_CONTENT_DIR);
}

// The saved progress lives with the user's data unless the settings say otherwise.
std::string StorePath(const services::Settings& settings) {
    if (auto path = settings.Get("store.path"); path && !path->empty()) return *path;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = dataHome && *dataHome ? fs::path(dataHome)
                          : home && *home       ? fs::path(home) / ".local" / "share"
                                                : fs::temp_directory_path();
    return (base / "pounce" / "progress.db").string();
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    ui::RegisterComponents(registry);
    media::RegisterComponents(registry);
    sdk::RegisterComponents(registry);
}

int CheckContent(const fs::path& content, const services::Settings& settings, services::LogSink& log) {
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    const auto problems = engine::ContentFolder(content, registry, &settings).Check();
    for (const std::string& problem : problems)
        log.Write(services::LogLevel::Error, problem);
    log.Write(problems.empty() ? services::LogLevel::Info : services::LogLevel::Error,
              "content: " + std::to_string(problems.size()) + " problem(s) in " + content.string());
    return problems.empty() ? 0 : 1;
}

// Without a display (or a GL 3.3 core context on it) the game runs headless.
std::unique_ptr<desktop::Window> OpenWindow(const Options& options, services::LogSink& log) {
    if (options.headless) return nullptr;
    std::string error;
    auto window = desktop::Window::Open("Pounce", error);
    if (!window) log.Write(services::LogLevel::Info, "pounce: no window (" + error + "); running headless");
    return window;
}

WindowConfig ReadWindowConfig(const services::Settings& settings, const std::atomic<bool>& quitSignal) {
    WindowConfig config;
    config.maxFrameStep = settings.GetDouble("window.max_frame_step", config.maxFrameStep);
    config.screenshotPath = settings.GetString("window.screenshot");
    config.screenshotFrame = settings.GetInt("window.screenshot_frame", config.screenshotFrame);
    // The names the simulated networks show their ads under.
    const std::pair<const char*, const char*> networks[] = {
        {"AdMob", "admob"}, {"Unity", "unity"}, {"IronSource", "ironsource"}, {"AppLovin", "applovin"}};
    for (const auto& [shownAs, key] : networks)
        config.adSecondsByNetwork[shownAs] = vendors::NetworkBehaviour::FromSettings(settings, key).adSeconds;
    config.quitSignal = &quitSignal;
    return config;
}

}  // namespace

int RunGame(const Options& options, services::LogSink& log) {
    const fs::path content = ContentDir(options);
    services::Settings settings;
    const std::string settingsPath = options.settingsPath.value_or((content / "settings.cfg").string());
    if (auto error = settings.LoadFile(settingsPath)) {
        log.Write(services::LogLevel::Error, "settings: " + *error);
        return 2;
    }
    for (const std::string& override : options.overrides) {
        if (!settings.ApplyOverride(override)) {
            log.Write(services::LogLevel::Error, "settings: --set expects key=value, got '" + override + "'");
            return 2;
        }
    }
    if (options.checkContent) return CheckContent(content, settings, log);

    std::optional<Script> script;
    if (options.scriptPath) {
        std::string error;
        const auto text = ReadText(*options.scriptPath);
        script = text ? Script::Parse(*text, error) : std::nullopt;
        if (!script) {
            log.Write(services::LogLevel::Error, "script " + *options.scriptPath + ": " +
                                                     (text ? error : std::string("cannot be read")));
            return 2;
        }
    }
    std::unique_ptr<desktop::Window> window = OpenWindow(options, log);

    services::AppInfo app{settings.GetString("app.package_id", "com.marlogames.pounce")};
    services::FolderResources resources(content / "resources");
    const std::string storePath = StorePath(settings);
    std::error_code ignored;
    fs::create_directories(fs::path(storePath).parent_path(), ignored);
    std::unique_ptr<services::KeyValueStore> store = services::SqliteKeyValueStore::Open(storePath, log);
    services::CurlHttpClient http(services::HttpLimits::FromSettings(settings));
    // Headless, links are recorded and logged; the window opens them in the browser.
    services::RecordingUrlOpener recordedUrls;
    services::SystemUrlOpener systemUrls;
    services::UrlOpener* urls = window ? static_cast<services::UrlOpener*>(&systemUrls) : &recordedUrls;
    services::ServiceSet set{&log, &settings, &resources, &app, store.get(), &http, urls};
    services::ScopedServices scope(set);

    vendors::AnalyticsRecorder analytics(settings.Get("analytics.events_file"));
    vendors::SimulatedFlurry flurry(analytics);
    vendors::SimulatedEngineAnalytics engineAnalytics(analytics);
    vendors::AdScheduler adScheduler;
    vendors::AdDisplay adDisplay;
    const auto behaviour = [&settings](const char* network) {
        return vendors::NetworkBehaviour::FromSettings(settings, network);
    };
    vendors::SimulatedAdMob admob(adScheduler, behaviour("admob"), adDisplay);
    vendors::SimulatedUnityAds unityAds(adScheduler, behaviour("unity"), adDisplay);
    vendors::SimulatedIronSource ironSource(adScheduler, behaviour("ironsource"), adDisplay);
    vendors::SimulatedAppLovin appLovin(adScheduler, behaviour("applovin"), adDisplay,
                                        &vendors::SimulatedAppLovin::SendToSceneObject);
    vendors::android::Activity activity(app.packageId);
    vendors::android::AlertBoxes alertBoxes;
    vendors::VendorSet vendorSet{&flurry,     &engineAnalytics, &admob,    &unityAds,
                                 &ironSource, &appLovin,        &activity, &alertBoxes};
    vendors::ScopedVendors vendorScope(vendorSet);

    engine::Engine engine;
    engine::ComponentRegistry registry;
    RegisterAllComponents(registry);
    std::vector<std::string> problems;
    engine.SetBuildList(engine::ContentFolder(content, registry, &settings).BuildList(problems));
    for (const std::string& problem : problems)
        log.Write(services::LogLevel::Error, problem);
    if (engine.buildList().empty()) return 1;
    engine.AddCompletionPump([&http] { http.DeliverCompleted(); });
    engine.AddCompletionPump([&adScheduler, &engine] { adScheduler.Pump(engine.clock().unscaledTime); });
    engine.LoadScene(0);

    const QuitSignals quitSignals;
    if (window) {
        WindowRunner windowRunner(engine, *window, adDisplay, alertBoxes,
                                  ReadWindowConfig(settings, quitSignals.received()));
        windowRunner.Run(options.secondsGiven ? std::optional<double>(options.seconds) : std::nullopt,
                         script ? &*script : nullptr);
        return 0;
    }
    HeadlessConfig config;
    config.frameStep = settings.GetDouble("headless.frame_step", config.frameStep);
    config.maxWaitSeconds = settings.GetDouble("headless.max_wait_seconds", config.maxWaitSeconds);
    config.waitForTransfers = settings.GetBool("headless.wait_for_transfers", config.waitForTransfers);
    config.quitSignal = &quitSignals.received();
    HeadlessRunner runner(engine, http, config);
    const auto outcome = runner.Run(options.seconds, script ? &*script : nullptr);
    return outcome == HeadlessRunner::Outcome::TransferTimedOut ? 3 : 0;
}

}  // namespace pounce

#pragma once
// The world each fuzz input runs in, built afresh for every input so that a crash replays from its
// file alone (only the SDK's process-wide downloaders and events outlive an input): captured log lines, empty
// settings, shipped resources from an empty folder, the app's package identifier, an in-memory store, a URL
// opener that records, the simulated vendors wired as the game wires them, and an engine whose scene holds
// "AdsManager" with the logger (switch on, so every diagnostic line is built), the ads manager and
// the analytics manager. Nothing here has an HTTP client: no input may reach the network, and a
// path that tried would abort on the unwired service, which the fuzzer reports.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/vendors/SimulatedVendors.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/analytics/MarloAnalyticsManager.h"
#include "sdk/support/MarloLogsManager.h"

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One empty folder for the whole run, removed when the fuzzer exits normally.
class EmptyFolder {
  public:
    EmptyFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pounce-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        path_ = pattern;
    }
    ~EmptyFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    EmptyFolder(const EmptyFolder&) = delete;
    EmptyFolder& operator=(const EmptyFolder&) = delete;

    static const std::filesystem::path& Path() {
        static const EmptyFolder folder;
        return folder.path_;
    }

  private:
    std::filesystem::path path_;
};

class SdkWorld {
  public:
    SdkWorld() {
        engine::GameObject& object = engine_.CreateGameObject("AdsManager");
        object.AddComponent<MarloLogsManager>()._DebugLog = true;
        ads_ = &object.AddComponent<MarloAdsManager>();
        analytics_ = &object.AddComponent<MarloAnalyticsManager>();
    }
    SdkWorld(const SdkWorld&) = delete;
    SdkWorld& operator=(const SdkWorld&) = delete;

    MarloAdsManager& ads() { return *ads_; }
    MarloAnalyticsManager& analytics() { return *analytics_; }
    // What the simulated networks do later (loads settling, ads closing), all of it at once.
    void RunNetworks() { vendors_.adScheduler().Pump(60.0); }

  private:
    services::CaptureLogSink log_;
    services::Settings settings_;
    services::FolderResources resources_{EmptyFolder::Path()};
    services::AppInfo app_{"com.marlogames.pounce"};
    services::MemoryKeyValueStore store_;
    services::RecordingUrlOpener urls_;
    services::ServiceSet services_{&log_, &settings_, &resources_, &app_, &store_, nullptr, &urls_};
    services::ScopedServices servicesScope_{services_};

    vendors::SimulatedVendors vendors_{settings_, app_};

    // Last, so the SDK's objects end while the services and vendors they reach still exist.
    engine::Engine engine_;
    MarloAdsManager* ads_ = nullptr;
    MarloAnalyticsManager* analytics_ = nullptr;
};

}  // namespace fuzz

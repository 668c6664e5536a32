/*
 * Downloads the icons and full-screen pictures of the promoted apps and delivers them as lists
 * through two static events. Enabling the component starts a chain of coroutines: GetGroup learns
 * the app's group and whether promotion is on, GetJSON takes that group's packages from the
 * catalogue, and two LoadPictures runs then work side by side. An unknown group or a failed group
 * or catalogue request ends the chain with a log line, while a failed picture is merely left out.
 */
#include "sdk/crosspromo/CrossPromotionServerController.h"

#include <memory>
#include <variant>

#include "platform/engine/Engine.h"
#include "platform/services/Printable.h"
#include "platform/services/Services.h"
#include "platform/ui/Texture2D.h"
#include "sdk/support/ConfigReading.h"
#include "sdk/support/MarloLogsManager.h"

CrossPromotionServerController::OnCrossPromoIconLoaded
    CrossPromotionServerController::_onCrossPromoIconLoaded;
CrossPromotionServerController::OnInterstitialLoaded CrossPromotionServerController::_onInterstitialLoaded;

// What tells the icon download from the full-screen picture download.
struct CrossPromotionServerController::PictureKind {
    // These are references, so a PictureKind must not outlive the strings and the event it was
    // built from.
    const std::string& folder;
    const std::string& extension;
    const char* startLine;
    const char* errorLine;
    // The full-screen picture event is bound here as well, so the two event types have to stay the
    // same.
    OnCrossPromoIconLoaded& loaded;
};

const engine::ComponentType& CrossPromotionServerController::StaticType() {
    static const auto type =
        engine::TypeBuilder<CrossPromotionServerController>("CrossPromotionServerController")
            .Operation("GetApps", &CrossPromotionServerController::GetApps)
            .Build();
    return type;
}

void CrossPromotionServerController::Awake() {
    const services::Settings& settings = services::GetSettings();
    // Read in Awake because OnEnable, which runs before Start, already builds addresses from
    // baseURL.
    baseURL = settings.GetString("crosspromo.base_url");
    googleStoreBaseURL = settings.GetString("crosspromo.store_base_url");
    storeBaseURL = googleStoreBaseURL;
}

void CrossPromotionServerController::OnEnable() {
    // Every enabling runs the whole chain again, downloads included.
    GetApps();
}

void CrossPromotionServerController::GetApps() {
    StartCoroutine(GetGroup());
}

namespace {
bool Failed(const services::HttpResult& result) {
    return result.IsHttpError() || result.IsConnectionError();
}
}  // namespace

engine::Routine CrossPromotionServerController::GetGroup() {
    const std::string& package = services::App().packageId;
    const auto groupRequest = services::Http().Get(baseURL + controllerName + package);
    co_await groupRequest;
    // Sent only after the first request has ended, whatever its outcome; the group's result is
    // examined once both are done.
    const auto enableRequest = services::Http().Get(baseURL + controllerName2 + package);
    co_await enableRequest;

    if (Failed(groupRequest->Result())) {
        services::LogInfo(services::Printable(groupRequest->Result().error));
        co_return;
    }
    group = groupRequest->Result().body;
    IsEnabled = enableRequest->Result().body;
    // The comparison is exact, so a body with a trailing line break matches none of the names. The
    // accepted text later serves as the key into the catalogue.
    if (group != Name1 && group != Name2 && group != Name3 && group != Name4 && group != Name5) {
        services::LogInfo("PackageName Missmatch");
        co_return;
    }
    // Only the exact text "1" switches promotion on; "true" counts as disabled.
    if (IsEnabled == "1") {
        StartCoroutine(GetJSON());
    } else {
        services::LogInfo("Cross Promotion Is Disabled From Server Side");
    }
}

// Keeps two outcomes apart: no value when the body does not parse, and an empty list when the
// group is missing or names just this app. For a group listing com.a and com.b, the app com.b gets
// only com.a.
std::optional<std::vector<std::string>> CrossPromotionServerController::CataloguePackages(
    std::string_view body, const std::string& group, const std::string& ownPackage) {
    const auto catalogue = sdk::ParseDocument(body);
    if (!catalogue) return std::nullopt;
    std::vector<std::string> packages;
    const services::JsonValue apps = catalogue->Find(group).value_or(services::JsonValue());
    for (const services::JsonValue& entry : apps.Items()) {
        std::string package = entry.Text();
        // The running app is left out so that it does not advertise itself.
        if (package != ownPackage) packages.push_back(std::move(package));
    }
    return packages;
}

engine::Routine CrossPromotionServerController::GetJSON() {
    const auto request = services::Http().Get(baseURL + packagesURL);
    co_await request;
    if (Failed(request->Result())) {
        services::LogInfo(services::Printable(request->Result().error));
        co_return;
    }
    auto packages = CataloguePackages(request->Result().body, group, services::App().packageId);
    if (!packages) {
        services::LogInfo("Error in json response format");
        co_return;
    }
    // A group missing from the catalogue is an empty list: both downloads end at once.
    StartCoroutine(LoadIcons(*packages, group));
    // The icon run above received its own copy, so the list can be moved here; this has to remain
    // its last use.
    StartCoroutine(LoadInterstitials(std::move(*packages), group));
}

engine::Routine CrossPromotionServerController::LoadIcons(std::vector<std::string> packages,
                                                          std::string /*Group*/) {
    const PictureKind icons{iconsURL, iconsExtention, "icon Loading start For Package .... ",
                            "Load Cross Promo Icon Error: ", _onCrossPromoIconLoaded};
    // The kind lives in this coroutine's frame, which stays alive until the awaited run has ended.
    co_await LoadPictures(std::move(packages), icons);
}

engine::Routine CrossPromotionServerController::LoadInterstitials(std::vector<std::string> packages,
                                                                  std::string /*Group*/) {
    const PictureKind pictures{InterStitialURL, InterStitialExtention,
                               "interstitial Loading start For Package .... ",
                               "LoadInterstitials: ", _onInterstitialLoaded};
    co_await LoadPictures(std::move(packages), pictures);
}

// Fetches the pictures one after another and raises the event once at the end, so subscribers
// receive nothing until the last download is over. Catalogue order is kept and failures close up:
// if B fails among A, B and C, the list is A, C.
engine::Routine CrossPromotionServerController::LoadPictures(std::vector<std::string> packages,
                                                             PictureKind kind) {
    if (packages.size() > kMaxCatalogueApps) {
        // Tested first so that the number texts are not built when logging is off.
        if (MarloLogsManager::DebugLogOn()) {
            MarloLogsManager::DebugLog(*this, kind.errorLine, std::to_string(packages.size()),
                                       " apps listed, only the first ", std::to_string(kMaxCatalogueApps),
                                       " are loaded");
        }
        // Bounds the requests and textures a single catalogue can cause.
        packages.resize(kMaxCatalogueApps);
    }
    std::vector<AppDetails> apps;
    for (const std::string& package : packages) {
        MarloLogsManager::DebugLog(*this, kind.startLine, MarloLogsManager::Outside{package});
        const auto request = services::Http().Get(baseURL + kind.folder + package + kind.extension);
        co_await request;
        const services::HttpResult& result = request->Result();
        if (Failed(result)) {
            MarloLogsManager::DebugLog(*this, kind.errorLine, MarloLogsManager::Outside{result.error});
            continue;
        }
        // A fresh texture for each picture: every entry keeps its own.
        auto decoded = pictures_.Decode(result.body);
        // Decode gives either a reason text or a texture. The text case must leave the pass here,
        // because std::get below throws when the variant holds the other type.
        if (const auto* reason = std::get_if<std::string>(&decoded)) {
            MarloLogsManager::DebugLog(*this, kind.errorLine, MarloLogsManager::Outside{*reason});
            continue;
        }
        const auto& texture = std::get<std::shared_ptr<const ui::Texture2D>>(decoded);
        // The sprite covers the full texture: 512 by 256 pixels gives a rectangle from 0, 0 with
        // that size, and the pivot of 0.5, 0.5 is its centre.
        const ui::Rect whole{0.0f, 0.0f, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height())};
        // The link is the store address with the package appended directly, so the setting must
        // end exactly where the package name begins.
        apps.push_back({storeBaseURL + package, package, ui::Sprite::Create(texture, whole, {0.5f, 0.5f})});
    }
    // An empty list is not delivered; the icon rotation reads an entry without checking and
    // depends on this.
    if (!apps.empty() && kind.loaded.HasSubscribers()) kind.loaded.Raise(apps);
}

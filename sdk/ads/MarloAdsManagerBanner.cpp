// The banner of the ads manager: one banner, from the network first in the banner's list.
#include "platform/services/Printable.h"
#include "platform/vendors/Vendors.h"
#include "sdk/ads/MarloAdsManager.h"
#include "sdk/ads/MarloUtils.h"
#include "sdk/support/MarloLogsManager.h"

namespace {

// Stands in for a configured banner id in test mode, under the same condition as the other AdMob
// ids: the configured one must not be empty.
constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";

// Only the top or bottom edge is passed on, so corners lose their side: TopRight becomes TOP and
// BottomLeft becomes BOTTOM. The centre and unknown values also go to BOTTOM.
vendors::ironsource::BannerPosition IronSourcePosition(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
        case BannerPosition::TopLeft:
        case BannerPosition::TopRight:
            return vendors::ironsource::BannerPosition::TOP;
        default:
            return vendors::ironsource::BannerPosition::BOTTOM;
    }
}

// AppLovin's (x, y) for a position; nothing for the centre and unknown values.
std::optional<std::pair<float, float>> AppLovinPosition(BannerPosition position) {
    namespace al = vendors::applovin;
    // The pair is horizontal first, then vertical, in the order ShowAd takes them: BottomRight
    // gives RIGHT, BOTTOM.
    switch (position) {
        case BannerPosition::Top:
            return std::pair{al::CENTER, al::TOP};
        case BannerPosition::Bottom:
            return std::pair{al::CENTER, al::BOTTOM};
        case BannerPosition::TopLeft:
            return std::pair{al::LEFT, al::TOP};
        case BannerPosition::TopRight:
            return std::pair{al::RIGHT, al::TOP};
        case BannerPosition::BottomLeft:
            return std::pair{al::LEFT, al::BOTTOM};
        case BannerPosition::BottomRight:
            return std::pair{al::RIGHT, al::BOTTOM};
        default:
            return std::nullopt;
    }
}

// Sizes without a case of their own get 320, so an unknown value still yields a usable width;
// Leaderboard gives 728.
int AppLovinWidth(BannerSize size) {
    switch (size) {
        case BannerSize::MediumRectangle:
            return 300;
        case BannerSize::IABBanner:
            return 468;
        case BannerSize::Leaderboard:
            return 728;
        default:
            return 320;
    }
}

}  // namespace

// Gives callers a record to read even when the ad types or the banner part are absent, so they
// need no null checks. The reference must not be kept across a change of configuration.
const MarloBannerMediation& MarloAdsManager::Banner() {
    static const MarloBannerMediation none;
    return _marloAdType && _marloAdType->_marloBannerMediation ? *_marloAdType->_marloBannerMediation : none;
}

// This is what limits the manager to one banner: with the list ADMOB, IRONSOURCE only ADMOB gets
// true, and IRONSOURCE is not used as a fallback. An absent or empty list gives false for every
// network.
bool MarloAdsManager::BannerNetworkFirstIs(AdNetworkName network) {
    const auto& networks = Banner()._adNetworkName;
    return networks && !networks->empty() && networks->front() == network;
}

void MarloAdsManager::intializeAdmobBanner() {
    if (!ShouldProceedForAds()) return;
    const MarloBannerMediation& banner = Banner();
    // The checks run from the general to the specific, and each logs its own reason, so the log
    // shows which setting kept the banner away.
    if (!banner._isEnabled) {
        MarloLogsManager::DebugLog(*this, "Banner Ad Disbale");
        return;
    }
    if (!BannerNetworkFirstIs(AdNetworkName::ADMOB)) {
        MarloLogsManager::DebugLog(*this, "Admob Banner Ad not at No.1 in list");
        return;
    }
    if (IsEmptyId(Ids()._admobBannerID)) {
        MarloLogsManager::DebugLog(*this, "AdmobBanner Id empty");
        return;
    }
    auto& id = MutableIds()._admobBannerID;
    if (_TestMode) id = kTestBannerId;
    // Size and position are fixed at creation. Assigning here drops this manager's share in an
    // earlier banner object.
    bannerView =
        vendors::GetAdMob().CreateBanner(*id, MarloUtils::GetAdmobBannerSizeFromMarloBannerSize(banner._size),
                                         MarloUtils::GetAdmobBannerPosFromMarloBannerPos(banner._position));
    RequestAdmobBanner();
}

// The network is recorded when the load is requested, not when it succeeds, so showBanner and
// hideBanner address AdMob from this moment.
void MarloAdsManager::RequestAdmobBanner() {
    if (!ShouldProceedForAds() || !bannerView) return;
    bannerView->LoadAd(vendors::admob::AdRequest{});
    _currentBannerNetwork = AdNetworkName::ADMOB;
}

void MarloAdsManager::InitializeISBanner() {
    // Neither the gate nor the banner switch is asked: an IronSource banner first in the list loads.
    if (!BannerNetworkFirstIs(AdNetworkName::IRONSOURCE)) {
        MarloLogsManager::DebugLog(*this, "Iron Source Banner ad not at No.1 in list");
        return;
    }
    vendors::ironsource::IronSource& ironSource = vendors::GetIronSource();
    // Both handlers are added before LoadBanner so that its result cannot come too early for them.
    // They only log; a failed load does not move on to another network.
    ironSource.BannerAdLoadedEvent.Add(Forward(&MarloAdsManager::OnISBannerLoaded));
    ironSource.BannerAdLoadFailedEvent.Add(Forward(&MarloAdsManager::OnISBannerLoadFailed));
    // The size is always BANNER here; of the banner's settings only the position is used.
    ironSource.LoadBanner(vendors::ironsource::BannerSize::BANNER, IronSourcePosition(Banner()._position));
    _currentBannerNetwork = AdNetworkName::IRONSOURCE;
}

void MarloAdsManager::OnISBannerLoaded() {
    MarloLogsManager::DebugLog(*this, "iron Source: BannerAdLoadedEvent");
}

void MarloAdsManager::OnISBannerLoadFailed(const vendors::ironsource::Error& error) {
    MarloLogsManager::DebugLog(
        *this, "iron Source: BannerAdLoadFailedEvent: ", MarloLogsManager::Outside{error.description});
}

// Has the same sequence of checks as the AdMob banner, but tests the SDK key, since no separate
// banner id is used for AppLovin here.
void MarloAdsManager::InitializeAppLovinBanner() {
    if (!ShouldProceedForAds()) return;
    const MarloBannerMediation& banner = Banner();
    if (!banner._isEnabled) {
        MarloLogsManager::DebugLog(*this, "Banner Ad Disbale");
        return;
    }
    if (!BannerNetworkFirstIs(AdNetworkName::APPLOVIN)) {
        MarloLogsManager::DebugLog(
            *this, "Applovin Banner Ad not at No.1 in list therefore Applovin Banner is not showing");
        return;
    }
    if (IsEmptyId(Ids()._AppLovinSDKKey)) {
        MarloLogsManager::DebugLog(*this, "Applovin Banner Id empty");
        return;
    }
    vendors::applovin::AppLovin& appLovin = vendors::GetAppLovin();
    appLovin.SetAdWidth(AppLovinWidth(banner._size));
    // Without a mapped position, as for the centre, nothing is shown yet. The network is recorded
    // all the same, so a later showBanner calls ShowAd without coordinates.
    if (const auto position = AppLovinPosition(banner._position))
        appLovin.ShowAd(position->first, position->second);
    _currentBannerNetwork = AdNetworkName::APPLOVIN;
}

void MarloAdsManager::showBanner() {
    if (!ShouldProceedForAds()) return;
    // The flag records the game's wish separately from the banner's state, so it changes even when
    // no banner network has been recorded yet.
    _isDevBannerHide = false;
    ShowCurrentBanner();
}

// While ads are disabled the call returns before the flag is touched, so a hide requested then is
// not remembered.
void MarloAdsManager::hideBanner() {
    if (!ShouldProceedForAds()) return;
    _isDevBannerHide = true;
    HideCurrentBanner();
}

void MarloAdsManager::destroyBanner() {
    if (!ShouldProceedForAds()) return;
    // Only an AdMob banner can be destroyed; the network and the handle stay recorded.
    if (bannerView) bannerView->Destroy();
}

// Acts on the recorded network rather than the configured list. Before any banner was requested
// that is NONE, and the call does nothing.
void MarloAdsManager::ShowCurrentBanner() {
    switch (_currentBannerNetwork) {
        case AdNetworkName::IRONSOURCE:
            vendors::GetIronSource().DisplayBanner();
            break;
        case AdNetworkName::APPLOVIN:
            vendors::GetAppLovin().ShowAd();
            break;
        case AdNetworkName::ADMOB:
            if (bannerView) bannerView->Show();
            break;
        default:
            break;
    }
}

// The counterpart of ShowCurrentBanner; a network added to one switch needs its case in the other.
// It leaves _isDevBannerHide and the recorded network alone, so the same banner can be shown
// again.
void MarloAdsManager::HideCurrentBanner() {
    switch (_currentBannerNetwork) {
        case AdNetworkName::IRONSOURCE:
            vendors::GetIronSource().HideBanner();
            break;
        case AdNetworkName::APPLOVIN:
            vendors::GetAppLovin().HideAd();
            break;
        case AdNetworkName::ADMOB:
            if (bannerView) bannerView->Hide();
            break;
        default:
            break;
    }
}

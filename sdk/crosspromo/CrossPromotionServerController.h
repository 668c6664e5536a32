#pragma once
// Asks the cross-promotion server for this app's promotion group and on/off switch, downloads the
// catalogue of the maker's other apps, then an icon and a full-screen picture of each, and hands
// the two lists to the icon button and the full-screen promotion.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "sdk/crosspromo/AppDetails.h"
#include "sdk/crosspromo/PictureBudget.h"

class CrossPromotionServerController : public engine::Component {
    POUNCE_COMPONENT(CrossPromotionServerController)

  public:
    std::string baseURL;  // the setting crosspromo.base_url, ending in "CrossPromotion/"
    std::string controllerName = "GroupsController.php?unique_identifier=";
    std::string controllerName2 = "EnableController.php?unique_identifier=";
    std::string packagesURL = "MoreApps.json";
    std::string iconsURL = "Icons/";
    std::string iconsExtention = ".png";
    std::string InterStitialURL = "Interstitials/";
    std::string InterStitialExtention = ".jpg";
    std::string Name1 = "Group1";
    std::string Name2 = "Group2";
    std::string Name3 = "Group3";
    std::string Name4 = "Group4";
    std::string Name5 = "Group5";
    std::string googleStoreBaseURL;  // the setting crosspromo.store_base_url
    std::string storeBaseURL;
    std::string group;
    std::string IsEnabled;

    // A catalogue listing more apps has the rest dropped, with each list's error line.
    static constexpr std::size_t kMaxCatalogueApps = 32;

    using OnCrossPromoIconLoaded = engine::Event<const std::vector<AppDetails>&>;
    using OnInterstitialLoaded = engine::Event<const std::vector<AppDetails>&>;
    static OnCrossPromoIconLoaded _onCrossPromoIconLoaded;
    static OnInterstitialLoaded _onInterstitialLoaded;

    // The package identifiers the catalogue text lists under `group`, in its order, each element
    // read as text, without the app's own; a group the catalogue lacks lists none. Nothing when
    // the text does not parse. The text comes from the network: any bytes at all are allowed.
    static std::optional<std::vector<std::string>> CataloguePackages(std::string_view body,
                                                                     const std::string& group,
                                                                     const std::string& ownPackage);

    void GetApps();
    engine::Routine GetGroup();
    engine::Routine GetJSON();
    engine::Routine LoadIcons(std::vector<std::string> packages, std::string Group);
    engine::Routine LoadInterstitials(std::vector<std::string> packages, std::string Group);

    void Awake() override;
    void OnEnable() override;

  private:
    struct PictureKind;
    engine::Routine LoadPictures(std::vector<std::string> packages, PictureKind kind);

    PictureBudget pictures_;  // both lists' pictures, held to one total
};

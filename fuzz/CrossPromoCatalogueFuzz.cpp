// The cross-promotion catalogue from the server. The first line of the input is the app's group
// (as the group request answers it), the rest is the catalogue text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzFixture.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::AsText(data, size);
    const size_t lineEnd = input.find('\n');
    const std::string group(input.substr(0, lineEnd));
    const std::string_view body =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);
    const std::string ownPackage = "com.marlogames.pounce";
    const auto packages = CrossPromotionServerController::CataloguePackages(body, group, ownPackage);
    if (!packages) return 0;
    // The app never promotes itself.
    for (const std::string& package : *packages) {
        if (package == ownPackage) std::abort();
    }
    return 0;
}

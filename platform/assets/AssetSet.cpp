/*
 * Reads the models pointer from the installed set at each call.
 */
#include "platform/assets/AssetSet.h"

namespace assets {

ModelCache* Models() {
    return ScopedAssets::Find(&AssetSet::models);
}

}  // namespace assets

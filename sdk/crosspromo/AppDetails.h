#pragma once
#include <memory>
#include <string>

#include "platform/ui/Sprite.h"

// One promoted app of the maker.
struct AppDetails {
    std::string url;                         // its store link
    std::string packageName;                 // its package identifier
    std::shared_ptr<const ui::Sprite> icon;  // its icon, or its full-screen picture
};

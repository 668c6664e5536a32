#pragma once
// AdMob's own banner vocabulary, as its SDK names it. The SDK's banner code translates its configured
// position and size into these before asking AdMob for a banner.

namespace vendors::admob {

// The numbers are AdMob's; the first six line up with the configured banner positions one for one.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// AdMob's predefined banner sizes.
enum class AdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };

}  // namespace vendors::admob

/*
 * Wraps the services store as plain integer progress values. Get and Set go straight to it and
 * nothing is cached here, while Add and Owns build on them.
 */
#include "game/flow/SavedProgress.h"

#include <array>
#include <limits>

#include "platform/services/Services.h"

namespace {

// Indexed by skin number, so the order must follow the skins.
constexpr std::array<std::string_view, SavedProgress::kSkins> kOwnershipKeys = {"", "Gorilla1", "Gorilla2",
                                                                                "Gorilla3"};

}  // namespace

int32_t SavedProgress::Get(std::string_view key) {
    return services::Store().GetInt(key);
}

void SavedProgress::Set(std::string_view key, int32_t value) {
    services::Store().SetInt(key, value);
}

void SavedProgress::Add(std::string_view key, int32_t amount) {
    // Summed in 64 bits because 2147483647 + 1 would overflow an int32_t before the clamp could
    // act.
    const int64_t sum = static_cast<int64_t>(Get(key)) + amount;
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    Set(key, static_cast<int32_t>(sum < kLowest ? kLowest : sum > kHighest ? kHighest : sum));
}

std::string_view SavedProgress::OwnershipKey(int skin) {
    return skin > 0 && skin < kSkins ? kOwnershipKeys[skin] : std::string_view{};
}

bool SavedProgress::Owns(int skin) {
    if (skin == 0) return true;
    const std::string_view key = OwnershipKey(skin);
    // Owned means exactly 1; a skin outside the range has no key and is refused unread.
    return !key.empty() && Get(key) == 1;
}

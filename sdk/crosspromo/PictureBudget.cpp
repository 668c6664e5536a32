/*
 * Decodes picture bytes into textures and keeps a running sum of their pixel bytes: Decode adds a
 * texture's size when it hands it out, and the texture's deleter takes the same size off again.
 */
#include "sdk/crosspromo/PictureBudget.h"

#include <utility>

PictureBudget::PictureBudget(uint64_t maxHeldBytes)
    : maxHeldBytes_(maxHeldBytes), held_(std::make_shared<std::atomic<uint64_t>>(0)) {}

std::variant<std::shared_ptr<const ui::Texture2D>, std::string> PictureBudget::Decode(
    std::string_view bytes) {
    auto texture = std::make_unique<ui::Texture2D>(0, 0);
    std::string error;
    if (!texture->LoadImage(bytes, &error, kPictureLimits)) return error;
    // Decoded first and counted after: what is held never passes the total, and the one picture
    // in the making is bounded by the picture limits.
    const uint64_t size = texture->pixels().size();
    const uint64_t held = held_->load();
    // The first test keeps the subtraction from wrapping below zero. With a limit of 64 MiB and 60
    // held, a picture of 5 MiB is refused, as 5 > 4, and freed on return.
    if (held > maxHeldBytes_ || size > maxHeldBytes_ - held) {
        return "picture of " + std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
               " would take the pictures held to " + std::to_string(held + size) +
               " bytes, over the limit of " + std::to_string(maxHeldBytes_);
    }
    // Added before the shared pointer is built: if building it throws, the deleter still runs and
    // takes the size off, so the count stays balanced.
    held_->fetch_add(size);
    return std::shared_ptr<const ui::Texture2D>(texture.release(),
                                                [held = held_, size](const ui::Texture2D* released) {
                                                    held->fetch_sub(size);
                                                    delete released;
                                                });
}

#pragma once
// What the catalogue's pictures may cost in memory. A catalogue may list many apps, and a file of a
// few bytes may decode to a huge picture, so each picture is held to a size and all the pictures
// held at once to a total, counted from decoding until the last sprite showing one is gone.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/ImageDecoder.h"
#include "platform/ui/Texture2D.h"

class PictureBudget {
  public:
    // A full-screen picture of a phone (1080x1920, 1440x2560) fits; 16 MiB decoded at the most.
    static constexpr services::ImageLimits kPictureLimits{4096, 4096, 2048u * 2048u};
    // Room for every icon and picture of a catalogue of usual size several times over.
    static constexpr uint64_t kMaxHeldBytes = 64u << 20;

    explicit PictureBudget(uint64_t maxHeldBytes = kMaxHeldBytes);

    // The picture as a texture, counted for as long as it lives; or why it was not taken: it does
    // not decode, it is over kPictureLimits, or it would take what is held over the total.
    std::variant<std::shared_ptr<const ui::Texture2D>, std::string> Decode(std::string_view bytes);
    // The decoded bytes of the pictures of this budget that are still alive.
    uint64_t HeldBytes() const { return held_->load(); }

  private:
    uint64_t maxHeldBytes_;
    // Shared with each texture's deleter, so that a texture outliving the budget still counts off;
    // atomic, as the last holder of a texture may let go of it on any thread.
    std::shared_ptr<std::atomic<uint64_t>> held_;
};

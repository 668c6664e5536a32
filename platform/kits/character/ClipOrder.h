#pragma once
// The order a footstep surface's clips play in, for content that wants its own; a surface without
// one draws its clips itself.
namespace kits::character {

class ClipOrder {
  public:
    virtual ~ClipOrder() = default;
    // The next clip of `count`, in 0..count-1.
    virtual int Next(int count) = 0;
};

}  // namespace kits::character

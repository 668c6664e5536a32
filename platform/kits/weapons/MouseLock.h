#pragma once
// The pointer's lock for aiming with the mouse: locked and hidden, or free and shown.
namespace kits::weapons {

class MouseLock {
  public:
    static bool locked();
    static void SetLocked(bool locked);
};

}  // namespace kits::weapons

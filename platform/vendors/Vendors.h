#pragma once
// The vendor SDKs of the running app, wired by the composition root (or a test) like the services.
#include "platform/vendors/EngineAnalytics.h"
#include "platform/vendors/Flurry.h"

namespace vendors {

struct VendorSet {
    Flurry* flurry = nullptr;
    EngineAnalytics* engineAnalytics = nullptr;
};

class ScopedVendors {
  public:
    explicit ScopedVendors(VendorSet& set);
    ~ScopedVendors();
    ScopedVendors(const ScopedVendors&) = delete;
    ScopedVendors& operator=(const ScopedVendors&) = delete;

  private:
    VendorSet* previous_;
};

// Each accessor requires that its vendor was wired.
Flurry& GetFlurry();
EngineAnalytics& GetEngineAnalytics();

}  // namespace vendors

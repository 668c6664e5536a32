#pragma once

// Opens this app's page in the platform's store.
class MarloNativeRateUs {
  public:
    static void openNativeRateUs();
};

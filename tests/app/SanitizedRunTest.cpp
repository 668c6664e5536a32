// The sanitized build's pounce through the whole SDK start-up and ten minutes of scripted ads,
// pauses and cross promotion against the dev backend, with the pictures loading: AddressSanitizer,
// LeakSanitizer and UndefinedBehaviorSanitizer must have nothing to say. Only a test program built
// with the sanitizers runs it, since only then is POUNCE_BINARY the sanitized one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "AppRunFixture.h"
#include "support/AddressSanitizer.h"
#include "support/BackendProcess.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"

namespace {

using testing_support::BackendProcess;
using testing_support::ProcessResult;

// Sets one variable for the programs started in its scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

void ExpectNoSanitizerReport(const std::string& who, const std::string& err) {
    for (const char* report : {"ERROR: AddressSanitizer", "LeakSanitizer", "runtime error:"}) {
        EXPECT_EQ(err.find(report), std::string::npos) << who << " reported " << report << ":\n" << err;
    }
}

using SanitizedRunTest = apptest::AppRunFixture;

TEST_F(SanitizedRunTest, TenBusyMinutesOfTheWholeSdkReportNothing) {
#ifndef POUNCE_TEST_ASAN
    GTEST_SKIP() << "this test program is not built with AddressSanitizer; the asan preset runs it";
#endif
    // A process of its own, unlike the other runs' backend: its sanitizer report is checked too.
    BackendProcess backend({POUNCE_BACKEND_BINARY});
    const auto base = backend.BaseUrl();
    ASSERT_TRUE(base) << "the dev backend did not start: " << backend.Stop().err;

    // Later options win, so this keeps whatever else the caller asked of the sanitizers.
    const char* callerOptions = std::getenv("ASAN_OPTIONS");
    const ScopedVariable asanOptions("ASAN_OPTIONS",
                                     std::string(callerOptions ? callerOptions : "") + ":detect_leaks=1");
    testing_support::HeadlessRun busyRun = Headless(600);
    busyRun.backendUrl = *base;
    busyRun.scriptPath = BusyRunScript();
    const ProcessResult run = Run(busyRun);
    const ProcessResult backendRun = backend.Stop();
    EXPECT_EQ(backendRun.exitCode, 0);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectNoSanitizerReport("pounce", run.err);
    ExpectNoSanitizerReport("pounce-backend", backendRun.err);
    // Every action of the script reached its target.
    EXPECT_EQ(run.err.find("script line"), std::string::npos) << run.err;
    // The run went where it was meant to: pictures in, ads shown to their end, promotions pressed.
    for (const char* sign :
         {"CrossPromoClientController: onCrossPromoIconLoaded",
          "CrossPromoInterstitial: CrossPromotionServerController__onInterstitialLoaded()",
          "MarloSdkDemo: rewarded incentivized_result_complete", "EVENT: showAdmobInterstitial",
          "EVENT: ShowUnityInterstitial", "EVENT: cp_icon_clk_", "EVENT: cp_inter_clk_",
          "EVENT: OnApplicationPause", "EVENT: OnApplicationResume", "EVENT: OnApplicationQuit"}) {
        EXPECT_NE(run.out.find(sign), std::string::npos) << sign;
    }
}

}  // namespace

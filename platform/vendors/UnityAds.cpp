/*
 * Turns a show result into its name, with "Failed" also standing for any value outside the
 * enumeration.
 */
#include "platform/vendors/UnityAds.h"

namespace vendors::unityads {

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

}  // namespace vendors::unityads

#include "platform/vendors/SimulatedNetwork.h"

namespace vendors {

NetworkBehaviour NetworkBehaviour::FromSettings(const services::Settings& settings,
                                                const std::string& network) {
    NetworkBehaviour behaviour;
    const std::string prefix = "vendors." + network + ".";
    const std::string load = settings.GetString(prefix + "load", "ok");
    behaviour.loads = load != "fail";
    behaviour.loadSeconds = settings.GetDouble(prefix + "load_seconds", behaviour.loadSeconds);
    behaviour.failMessage = settings.GetString(prefix + "fail_message", behaviour.failMessage);
    const std::string show = settings.GetString(prefix + "show", "reward");
    behaviour.ending = show == "skip" ? Ending::Skip : show == "close" ? Ending::Close : Ending::Reward;
    behaviour.adSeconds = settings.GetDouble(prefix + "ad_seconds", behaviour.adSeconds);
    return behaviour;
}

}  // namespace vendors

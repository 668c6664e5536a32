#pragma once
// What a configuration download does with its outcome. The ads and the analytics configurations
// differ only in the body line's label, their shipped copy and how a document is applied.
#include <functional>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/services/Http.h"
#include "platform/services/Json.h"

namespace sdk {

struct ConfigOutcomeSteps {
    const engine::Object& downloader;         // the source of the downloader's own lines
    const engine::GameObject& managerObject;  // the source of the outcome's lines
    std::string_view documentName;            // the package identifier and ".json"
    std::string_view bodyLabel;               // what stands before the body in its line
    std::function<void()> useShippedCopy;
    std::function<void(const services::JsonValue&)> apply;
};

// An error status or no answer: its lines, then the shipped copy. A body: its line, then the
// document applied, or "Error in json response format" and nothing more when it does not parse.
// The server's texts in those lines have their control characters escaped.
void HandleConfigOutcome(const services::HttpResult& result, const ConfigOutcomeSteps& steps);

}  // namespace sdk

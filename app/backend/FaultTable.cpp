#include "app/backend/FaultTable.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/services/Json.h"

namespace backend {
namespace {

constexpr int kMaxDelayMs = 10 * 60 * 1000;

std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

bool IsRequestPath(std::string_view path) {
    return path.starts_with('/') && path.find('?') == std::string_view::npos;
}

}  // namespace

std::optional<Fault> Fault::Parse(std::string_view faultText, std::string& error) {
    Fault fault;
    fault.faultText = std::string(faultText);
    const std::size_t colon = faultText.find(':');
    const std::string_view kind = faultText.substr(0, colon);
    const std::string_view argument = colon == std::string_view::npos ? "" : faultText.substr(colon + 1);
    const bool hasArgument = colon != std::string_view::npos;
    if (kind == "close" && !hasArgument) {
        fault.kind = Kind::Close;
        return fault;
    }
    if (kind == "hang" && !hasArgument) {
        fault.kind = Kind::Hang;
        return fault;
    }
    if (kind == "body" && hasArgument) {
        fault.kind = Kind::Body;
        fault.body = std::string(argument);
        return fault;
    }
    if (kind == "status" && hasArgument) {
        // Informational answers are no final answer; a client would wait for the real one.
        if (const auto status = ParseNumber(argument, 200, 599)) {
            fault.kind = Kind::Status;
            fault.status = *status;
            return fault;
        }
        error = "a status fault needs a code from 200 to 599: " + std::string(faultText);
        return std::nullopt;
    }
    if (kind == "delay" && hasArgument) {
        if (const auto delay = ParseNumber(argument, 0, kMaxDelayMs)) {
            fault.kind = Kind::Delay;
            fault.delayMs = *delay;
            return fault;
        }
        error = "a delay fault needs milliseconds from 0 to " + std::to_string(kMaxDelayMs) + ": " +
                std::string(faultText);
        return std::nullopt;
    }
    error = "unknown fault (status:CODE, delay:MS, body:TEXT, close or hang): " + std::string(faultText);
    return std::nullopt;
}

void FaultTable::Set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void FaultTable::Clear(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

std::optional<Fault> FaultTable::Find(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = faults_.find(path);
    if (found == faults_.end()) return std::nullopt;
    return found->second;
}

bool FaultTable::AddArgument(std::string_view argument, std::string& error) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        error = "a fault is PATH=FAULT: " + std::string(argument);
        return false;
    }
    return Add(argument.substr(0, equals), argument.substr(equals + 1), error);
}

bool FaultTable::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the fault file " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto document = services::JsonValue::Parse(text.str());
    if (!document || !document->IsObject()) {
        error = "the fault file " + file.string() + " is no JSON object";
        return false;
    }
    std::vector<std::pair<std::string, Fault>> parsed;
    for (const auto& [path, value] : document->Members()) {
        const auto faultText = value.AsString();
        if (!IsRequestPath(path) || !faultText) {
            error = "the fault file " + file.string() + " needs \"/path\": \"fault\" members: " + path;
            return false;
        }
        auto fault = Fault::Parse(*faultText, error);
        if (!fault) return false;
        parsed.emplace_back(path, std::move(*fault));
    }
    for (auto& [path, fault] : parsed)
        Set(path, std::move(fault));
    return true;
}

bool FaultTable::Add(std::string_view path, std::string_view faultText, std::string& error) {
    if (!IsRequestPath(path)) {
        error = "a fault path starts with / and has no query: " + std::string(path);
        return false;
    }
    auto fault = Fault::Parse(faultText, error);
    if (!fault) return false;
    Set(std::string(path), std::move(*fault));
    return true;
}

}  // namespace backend

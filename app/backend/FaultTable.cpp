/*
 * Parses fault texts such as "delay:500" into Fault values and keeps them in a map by request
 * path, one fault to a path. Single arguments go through AddArgument and Add, while LoadFile
 * checks a whole JSON file itself; both end in Set. A mutex guards the map and is held only for a
 * single lookup or change, so faults can be changed while other threads call Find.
 */
#include "app/backend/FaultTable.h"

#include <charconv>
#include <utility>
#include <vector>

#include "platform/services/BoundedFile.h"
#include "platform/services/Json.h"

namespace backend {
namespace {

constexpr int kMaxDelayMs = 10 * 60 * 1000;
// Far beyond any client's body limit, and still a size a test can wait for on the loopback.
constexpr int kMaxBigMegabytes = 16 * 1024;
// A minute a byte is as slow as any test needs.
constexpr int kMaxTrickleMs = 60 * 1000;

std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, an empty text and a number beyond int all count as no number, so
    // "500ms" is refused rather than read as 500.
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Find compares against a request's path without its query, so an entry with a "?" in it would not
// match.
bool IsRequestPath(std::string_view path) {
    return path.starts_with('/') && path.find('?') == std::string_view::npos;
}

// A fault whose argument is a whole number in a range.
struct NumberedKind {
    std::string_view name;
    Fault::Kind kind;
    int low;
    int high;
    // The member of Fault that takes the number, which lets one parser fill a different field for
    // each kind.
    int Fault::*field;
    const char* needs;  // what the argument is, for the error
};

// A new numbered fault needs a row here, its Kind and field in Fault, and a case in
// DevBackend::ApplyFault; the parsing code stays as it is.
const NumberedKind kNumberedKinds[] = {
    // Informational answers are no final answer; a client would wait for the real one.
    {"status", Fault::Kind::Status, 200, 599, &Fault::status, "a code"},
    {"delay", Fault::Kind::Delay, 0, kMaxDelayMs, &Fault::delayMs, "milliseconds"},
    {"big", Fault::Kind::Big, 1, kMaxBigMegabytes, &Fault::megabytes, "mebibytes"},
    {"trickle", Fault::Kind::Trickle, 1, kMaxTrickleMs, &Fault::intervalMs, "milliseconds"},
};

// `fault` comes in with faultText already set, which the error quotes: "big:20000" gives "a big
// fault needs mebibytes from 1 to 16384: big:20000".
std::optional<Fault> ParseNumbered(const NumberedKind& numbered, std::string_view argument, Fault fault,
                                   std::string& error) {
    const auto value = ParseNumber(argument, numbered.low, numbered.high);
    if (!value) {
        error = "a " + std::string(numbered.name) + " fault needs " + numbered.needs + " from " +
                std::to_string(numbered.low) + " to " + std::to_string(numbered.high) + ": " +
                fault.faultText;
        return std::nullopt;
    }
    fault.kind = numbered.kind;
    fault.*numbered.field = *value;
    return fault;
}

std::optional<Fault> ParseRedirect(std::string_view location, Fault fault, std::string& error) {
    // Only to this server: a test's redirect must not lead off the loopback.
    if (!location.starts_with('/')) {
        error = "a redirect fault needs a path on this server, starting with /: " + fault.faultText;
        return std::nullopt;
    }
    fault.kind = Fault::Kind::Redirect;
    fault.location = std::string(location);
    return fault;
}

}  // namespace

std::optional<Fault> Fault::Parse(std::string_view faultText, std::string& error) {
    Fault fault;
    fault.faultText = std::string(faultText);
    // Only the first colon splits, so "body:a:b" answers with "a:b". Without a colon, substr takes
    // the whole text as the kind.
    const std::size_t colon = faultText.find(':');
    const std::string_view kind = faultText.substr(0, colon);
    if (colon == std::string_view::npos) {
        // These two take no argument. "close:" has a colon, goes to the other branch and ends in
        // the error below, just as "status" without a colon does.
        if (kind == "close" || kind == "hang") {
            fault.kind = kind == "close" ? Kind::Close : Kind::Hang;
            return fault;
        }
    } else {
        const std::string_view argument = faultText.substr(colon + 1);
        if (kind == "body") {
            fault.kind = Kind::Body;
            // The text is taken as it is, and "body:" gives an empty body.
            fault.body = std::string(argument);
            return fault;
        }
        if (kind == "redirect") return ParseRedirect(argument, std::move(fault), error);
        for (const NumberedKind& numbered : kNumberedKinds) {
            if (kind == numbered.name) return ParseNumbered(numbered, argument, std::move(fault), error);
        }
    }
    error =
        "unknown fault (status:CODE, delay:MS, body:TEXT, close, hang, big:MIB, redirect:TO or "
        "trickle:MS): " +
        std::string(faultText);
    return std::nullopt;
}

void FaultTable::Set(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    // A later fault for the same path replaces the earlier one, so the order in which files and
    // arguments are added decides which one is played.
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
    // A copy, so the caller can play a long delay or hang without the lock, and a Set or Clear
    // meanwhile doesn't touch the fault being played.
    return found->second;
}

bool FaultTable::AddArgument(std::string_view argument, std::string& error) {
    // The first "=" ends the path, so a fault may hold more of them: "/a=redirect:/b?x=1" splits
    // into "/a" and "redirect:/b?x=1". A path with "=" in it can be given only in a file.
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        error = "a fault is PATH=FAULT: " + std::string(argument);
        return false;
    }
    return Add(argument.substr(0, equals), argument.substr(equals + 1), error);
}

bool FaultTable::LoadFile(const std::filesystem::path& file, std::string& error) {
    const auto text = services::BoundedFile::Read(file, services::JsonLimits{}.maxBytes, error);
    if (!text) {
        // The right side is built before the assignment, so the reader's own reason in `error`
        // ends up at the end of the message.
        error = "cannot read the fault file " + file.string() + ": " + error;
        return false;
    }
    const auto document = services::JsonValue::Parse(*text);
    if (!document || !document->IsObject()) {
        error = "the fault file " + file.string() + " is no JSON object";
        return false;
    }
    // Entries are gathered here first and stored only once all have parsed, so a bad last entry
    // leaves the table as it was.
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
    // Paths the file doesn't name keep their faults. Each Set locks by itself, so a request served
    // meanwhile may find some of the new entries before the others.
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

#include "platform/engine/PrefabLibrary.h"

#include <fstream>
#include <sstream>

namespace engine {

const services::JsonValue* PrefabLibrary::Find(const std::string& name, std::string& error) {
    auto found = loaded_.find(name);
    if (found == loaded_.end()) {
        Entry entry;
        if (!IsPlainName(name)) {
            entry.error = "prefab name '" + name + "' is not a plain name";
        } else {
            const auto file = folder_ / (name + ".json");
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            if (in) text << in.rdbuf();
            auto parsed = in ? services::JsonValue::Parse(text.str()) : std::nullopt;
            if (parsed && parsed->IsObject()) {
                entry.object = std::move(parsed);
            } else {
                entry.error = "prefab '" + name + "' cannot be read from " + file.string();
            }
        }
        found = loaded_.emplace(name, std::move(entry)).first;
    }
    if (!found->second.object) error = found->second.error;
    return found->second.object ? &*found->second.object : nullptr;
}

bool PrefabLibrary::IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

}  // namespace engine

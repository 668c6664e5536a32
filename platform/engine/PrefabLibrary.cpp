/*
 * Looks a prefab up in a map, reading and parsing its file on the first request. Failures are
 * stored as well, so a bad prefab is not read again and gives the same error each time.
 */
#include "platform/engine/PrefabLibrary.h"

#include "platform/services/BoundedFile.h"
#include "platform/services/PlainName.h"

namespace engine {

const services::JsonValue* PrefabLibrary::Find(const std::string& name, std::string& error) {
    auto found = loaded_.find(name);
    if (found == loaded_.end()) {
        Entry entry;
        // The name becomes part of a file path, so it is tested before the path is made.
        if (!services::IsPlainName(name)) {
            entry.error = "prefab name '" + name + "' is not a plain name";
        } else {
            const auto file = folder_ / (name + ".json");
            // A file the parser would refuse for its size is not read at all.
            std::string readError;
            const auto text = services::BoundedFile::Read(file, services::JsonLimits{}.maxBytes, readError);
            auto parsed = text ? services::JsonValue::Parse(*text) : std::nullopt;
            if (parsed && parsed->IsObject()) {
                entry.object = std::move(parsed);
            } else {
                entry.error = "prefab '" + name + "' cannot be read from " + file.string() +
                              (text ? "" : ": " + readError);
            }
        }
        found = loaded_.emplace(name, std::move(entry)).first;
    }
    if (!found->second.object) error = found->second.error;
    // The pointer leads into a map node, so it stays valid while more prefabs are added.
    return found->second.object ? &*found->second.object : nullptr;
}

}  // namespace engine

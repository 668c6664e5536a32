/*
 * Works out how many objects, levels and nested prefabs a scene entry expands to by walking its
 * JSON, building nothing. Admit starts the walk; OfEntry passes a prefab entry to OfPrefab and
 * other entries to OfObject, and these recurse through OfEntry for the children. The first reason
 * to refuse lands in stop_, after which the walk unwinds and its sizes no longer count. Finished
 * prefabs stay in measured_ and admitted_ adds up across calls, so one instance has to see a
 * scene's entries in turn.
 */
#include "platform/engine/SceneExpansion.h"

#include <algorithm>

#include "platform/engine/ModelPlacer.h"

namespace engine {

std::optional<std::string> SceneExpansion::Admit(const services::JsonValue& entry) {
    // A reason left from a refused entry would make OfEntry return an empty size, and the next
    // entry would pass unmeasured.
    stop_.reset();
    placing_.clear();
    level_ = 0;
    const Size size = OfEntry(entry);
    if (stop_) return stop_;
    if (size.objects > limits_.maxObjects) {
        return "it expands to more than " + std::to_string(limits_.maxObjects) + " objects" +
               Through(size.heaviest);
    }
    // admitted_ never exceeds maxObjects, so the unsigned subtraction cannot wrap. With 99,990 of
    // 100,000 taken, an entry of 20 is refused and takes no room, while a later one of 10 still
    // fits.
    if (size.objects > limits_.maxObjects - admitted_) {
        return "it expands to " + std::to_string(size.objects) +
               " objects, which would take the scene past " + std::to_string(limits_.maxObjects) +
               Through(size.heaviest);
    }
    admitted_ += size.objects;
    return std::nullopt;
}

// Mirrors what the scene builder makes of an entry: a prefab entry is the prefab's object (the
// entry only overrides its settings), anything else is the object as written.
SceneExpansion::Size SceneExpansion::OfEntry(const services::JsonValue& entry) {
    if (stop_ || !entry.IsObject()) return {};
    const auto prefab = entry.Find("prefab");
    if (!prefab) return OfObject(entry);
    const auto name = prefab->AsString();
    if (!name) return {};
    Size size = OfPrefab(*name);
    AddModel(entry, size);
    // The prefab adds itself here, not in measured_. If A places B, A is remembered with nesting 1
    // and chain B; an entry placing A reads 2 and A > B.
    ++size.prefabNesting;
    size.heaviest.insert(size.heaviest.begin(), *name);
    size.deepest.insert(size.deepest.begin(), *name);
    return size;
}

SceneExpansion::Size SceneExpansion::OfObject(const services::JsonValue& object) {
    if (++level_ > limits_.maxDepth) {
        Stop("it nests more than " + std::to_string(limits_.maxDepth) + " levels of objects deep" +
             Through(placing_));
        --level_;
        return {};
    }
    Size size{.objects = 1, .depth = 1};
    std::size_t heaviestObjects = 0;
    const auto children = object.Find("children");
    for (const services::JsonValue& child :
         children ? children->Items() : std::vector<services::JsonValue>{}) {
        Size part = OfEntry(child);
        if (stop_) break;
        // Stopping at one past the limit keeps the sum from overflowing however many children
        // follow: with a limit of 100, 80 + 40 becomes 101.
        size.objects = std::min(size.objects + part.objects, limits_.maxObjects + 1);
        size.depth = std::max(size.depth, part.depth + 1);
        // Objects add up over the children, but the chain named in a refusal follows only the
        // largest child that places a prefab; on a tie the first stays.
        if (!part.heaviest.empty() && part.objects > heaviestObjects) {
            heaviestObjects = part.objects;
            size.heaviest = std::move(part.heaviest);
        }
        if (!part.deepest.empty() && part.prefabNesting > size.prefabNesting) {
            size.prefabNesting = part.prefabNesting;
            size.deepest = std::move(part.deepest);
        }
    }
    // AddModel counts the object itself as level_ + 1, as it must when OfEntry calls it, so the
    // level is given back first.
    --level_;
    AddModel(object, size);
    return size;
}

// A model's objects count like authored children, one model being as large wherever it is placed.
void SceneExpansion::AddModel(const services::JsonValue& object, Size& size) {
    const auto model = object.Find("model");
    ModelPlacer* placer = ScopedModelPlacer::Find(&ModelPlacerSet::placer);
    if (stop_ || !model || !model->IsString() || placer == nullptr) return;
    const ModelPlacer::Shape shape = placer->Measure(*model->AsString());
    // The model's levels lie below its object: on an object at level 3, a model 2 deep reaches
    // level 5.
    if (level_ + 1 + shape.depth > limits_.maxDepth) {
        Stop("its model '" + *model->AsString() + "' nests more than " + std::to_string(limits_.maxDepth) +
             " levels of objects deep" + Through(placing_));
        return;
    }
    size.objects = std::min(size.objects + shape.objects, limits_.maxObjects + 1);
    size.depth = std::max(size.depth, shape.depth + 1);
}

SceneExpansion::Size SceneExpansion::OfPrefab(const std::string& name) {
    std::vector<std::string> chain = placing_;
    chain.push_back(name);
    if (std::find(placing_.begin(), placing_.end(), name) != placing_.end()) {
        // Drops what leads up to the cycle: placing B while inside A > B > C is reported as B > C
        // > B.
        chain.erase(chain.begin(), std::find(chain.begin(), chain.end(), name));
        Stop("prefabs place each other without end (" + Chain(chain) + ")");
        return {};
    }
    const auto tooDeep = [&](const std::vector<std::string>& inside) {
        chain.insert(chain.end(), inside.begin(), inside.end());
        Stop("prefab '" + chain.front() + "' nests too deep: more than " +
             std::to_string(limits_.maxPrefabNesting) + " prefabs inside each other (" + Chain(chain) + ")");
    };
    if (placing_.size() >= static_cast<std::size_t>(limits_.maxPrefabNesting)) {
        tooDeep({});
        return {};
    }
    // A prefab measured once counts the same wherever it is placed; only where it sits decides
    // whether it fits under the limits.
    if (const auto known = measured_.find(name); known != measured_.end()) {
        const Size& size = known->second;
        // level_ is the level of the object around the prefab, so a prefab 5 deep placed under
        // level 60 reaches 65 and is refused at a limit of 64.
        if (level_ + size.depth > limits_.maxDepth) {
            chain.insert(chain.end(), size.deepest.begin(), size.deepest.end());
            Stop("it nests more than " + std::to_string(limits_.maxDepth) + " levels of objects deep" +
                 Through(chain));
        } else if (placing_.size() + 1 + size.prefabNesting >
                   static_cast<std::size_t>(limits_.maxPrefabNesting)) {
            tooDeep(size.deepest);
        }
        return size;
    }
    std::string ignored;  // the builder reports a prefab it cannot read where it places it
    const services::JsonValue* object = prefabs_.Find(name, ignored);
    // Remembers an empty size, so an unreadable prefab counts nothing and is not looked up again.
    if (object == nullptr) return measured_[name];
    placing_.push_back(name);
    Size size = OfObject(*object);
    placing_.pop_back();
    // A stopped measure is cut short and must not be remembered as the prefab's size.
    if (stop_) return {};
    return measured_[name] = std::move(size);
}

void SceneExpansion::Stop(std::string reason) {
    // Only the first reason is kept.
    if (!stop_) stop_ = std::move(reason);
}

// "A > B > C"; a long chain is cut after a few more than a scene may nest.
std::string SceneExpansion::Chain(const std::vector<std::string>& prefabs) const {
    const std::size_t most = static_cast<std::size_t>(limits_.maxPrefabNesting) + 2;
    std::string text;
    for (std::size_t i = 0; i < prefabs.size() && i < most; ++i)
        text += (i == 0 ? "" : " > ") + prefabs[i];
    return prefabs.size() > most ? text + " > ..." : text;
}

std::string SceneExpansion::Through(const std::vector<std::string>& prefabs) const {
    if (prefabs.empty()) return "";
    return (prefabs.size() > 1 ? " through prefabs " : " through prefab ") + Chain(prefabs);
}

}  // namespace engine

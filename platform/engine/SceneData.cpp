#include "platform/engine/SceneData.h"

#include <set>

#include "platform/engine/EngineLog.h"
#include "platform/services/BoundedFile.h"

namespace engine {
namespace {

using services::JsonValue;

// Scenes and prefabs are JSON: a file the parser would refuse for its size is not read at all.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error) {
    return services::BoundedFile::Read(file, services::JsonLimits{}.maxBytes, error);
}

// A field whose value comes from a setting: the setting's text read as JSON where it is JSON
// (true, 3, "x"), else as a text; the default where the setting is not set.
std::optional<JsonValue> SettingValue(const JsonValue& value, const services::Settings* settings) {
    const auto key = value.Find("setting");
    if (!value.IsObject() || !key || !key->IsString()) return std::nullopt;
    const auto text = settings ? settings->Get(*key->AsString()) : std::nullopt;
    if (!text) return value.Find("default").value_or(JsonValue());
    if (auto parsed = JsonValue::Parse(*text)) return parsed;
    return JsonValue::Parse(services::JsonWriter().Set("v", *text).Dump())->Find("v");
}

class EngineResolver final : public ObjectResolver {
  public:
    explicit EngineResolver(const Engine& engine) : engine_(engine) {}
    GameObject* FindObject(std::string_view path) const override {
        return engine_.FindIncludingInactive(path);
    }

  private:
    const Engine& engine_;
};

struct PendingComponent {
    Component* component;
    JsonValue fields;
    std::string where;
};

class Builder {
  public:
    Builder(Engine& engine, const SceneContext& context, std::vector<std::string>& problems,
            std::string source)
        : engine_(engine), context_(context), problems_(problems), source_(std::move(source)) {}

    void BuildObject(const JsonValue& entry, Transform* parent, int prefabDepth) {
        if (!entry.IsObject()) return Problem("an object entry is not a JSON object");
        JsonValue description = entry;
        const auto prefab = entry.Find("prefab");
        if (prefab) {
            auto loaded = LoadPrefab(prefab->Text(), prefabDepth);
            if (!loaded) return;
            description = *loaded;
            ++prefabDepth;
        }
        const std::string name = StringOr(entry, "name", StringOr(description, "name", "GameObject"));
        GameObject& object = engine_.CreateGameObject(name, parent);
        ApplyObject(object, description, prefabDepth);
        if (prefab) ApplyObjectOverrides(object, entry);
        for (const auto& [key, value] : entry.Members()) {
            if (!kObjectKeys.contains(key))
                Problem("object '" + object.Path() + "': unknown key '" + key + "'");
        }
    }

    void ApplyFields() {
        const EngineResolver resolver(engine_);
        for (const PendingComponent& pending : pendingComponents_) {
            const ComponentType& type = pending.component->Type();
            for (const auto& [fieldName, raw] : pending.fields.Members()) {
                const FieldBinding* field = type.FindField(fieldName);
                if (field == nullptr) {
                    Problem(pending.where + ": unknown field '" + fieldName + "'");
                    continue;
                }
                const JsonValue value = SettingValue(raw, context_.settings).value_or(raw);
                if (auto error = field->apply(*pending.component, FieldSource{value, resolver})) {
                    Problem(pending.where + ": field '" + fieldName + "' (" + field->kind + "): " + *error);
                }
            }
        }
    }

  private:
    inline static const std::set<std::string, std::less<>> kObjectKeys = {
        "name",     "tag",   "layer",      "active",   "position",
        "rotation", "scale", "components", "children", "prefab"};

    static std::string StringOr(const JsonValue& object, std::string_view key, std::string fallback) {
        auto value = object.Find(key);
        return value && value->IsString() ? *value->AsString() : fallback;
    }

    std::optional<JsonValue> LoadPrefab(const std::string& name, int depth) {
        if (depth > 8) {
            Problem("prefab '" + name + "' nests too deep");
            return std::nullopt;
        }
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            Problem("prefab name '" + name + "' is not a plain name");
            return std::nullopt;
        }
        const auto file = context_.prefabFolder / (name + ".json");
        std::string error;
        const auto text = ReadFile(file, error);
        auto parsed = text ? JsonValue::Parse(*text) : std::nullopt;
        if (!parsed || !parsed->IsObject()) {
            Problem("prefab '" + name + "' cannot be read from " + file.string() +
                    (text ? "" : ": " + error));
            return std::nullopt;
        }
        return parsed;
    }

    void ApplyObject(GameObject& object, const JsonValue& description, int prefabDepth) {
        ApplyObjectOverrides(object, description);
        if (auto components = description.Find("components")) {
            for (const JsonValue& entry : components->Items())
                AddComponent(object, entry);
        }
        if (auto children = description.Find("children")) {
            for (const JsonValue& child : children->Items())
                BuildObject(child, &object.transform(), prefabDepth);
        }
    }

    void ApplyObjectOverrides(GameObject& object, const JsonValue& description) {
        if (auto tag = description.Find("tag")) object.SetTag(tag->Text());
        if (auto layer = description.Find("layer"); layer && layer->AsInteger()) {
            object.SetLayer(static_cast<int>(*layer->AsInteger()));
        }
        if (auto active = description.Find("active"); active && active->AsBool())
            object.SetActive(*active->AsBool());
        Vec3 v{};
        if (auto position = description.Find("position")) {
            if (ReadVector(object, "position", *position, v)) object.transform().localPosition = v;
        }
        if (auto rotation = description.Find("rotation")) {
            if (ReadVector(object, "rotation", *rotation, v)) object.transform().SetLocalEulerAngles(v);
        }
        if (auto scale = description.Find("scale")) {
            if (ReadVector(object, "scale", *scale, v)) object.transform().localScale = v;
        }
    }

    bool ReadVector(GameObject& object, const char* what, const JsonValue& value, Vec3& out) {
        const EngineResolver resolver(engine_);
        if (auto error = FieldTraits<Vec3>::Read(FieldSource{value, resolver}, out)) {
            Problem("object '" + object.Path() + "': " + what + ": " + *error);
            return false;
        }
        return true;
    }

    void AddComponent(GameObject& object, const JsonValue& entry) {
        const std::string typeName = StringOr(entry, "type", "");
        const ComponentType* type = context_.registry.Find(typeName);
        if (type == nullptr)
            return Problem("object '" + object.Path() + "': unknown component type '" + typeName + "'");
        Component& component = object.AddComponent(*type);
        if (auto enabled = entry.Find("enabled"); enabled && enabled->AsBool())
            component.SetEnabled(*enabled->AsBool());
        if (auto fields = entry.Find("fields")) {
            pendingComponents_.push_back(
                {&component, *fields, "object '" + object.Path() + "': " + typeName});
        }
    }

    void Problem(const std::string& text) { problems_.push_back(source_ + ": " + text); }

    Engine& engine_;
    const SceneContext& context_;
    std::vector<std::string>& problems_;
    std::string source_;
    std::vector<PendingComponent> pendingComponents_;
};

}  // namespace

std::optional<SceneData> SceneData::FromText(std::string_view text, std::string source,
                                             std::vector<std::string>& problems) {
    auto root = JsonValue::Parse(text);
    if (!root || !root->IsObject() || !root->Find("objects") || !root->Find("objects")->IsArray()) {
        problems.push_back(source + ": not a scene (a JSON object with an \"objects\" list)");
        return std::nullopt;
    }
    return SceneData(*root, std::move(source));
}

std::optional<SceneData> SceneData::FromFile(const std::filesystem::path& file,
                                             std::vector<std::string>& problems) {
    std::string error;
    const auto text = ReadFile(file, error);
    if (!text) {
        problems.push_back(file.string() + ": cannot be read: " + error);
        return std::nullopt;
    }
    return FromText(*text, file.filename().string(), problems);
}

void SceneData::Instantiate(Engine& engine, const SceneContext& context,
                            std::vector<std::string>& problems) const {
    Builder builder(engine, context, problems, source_);
    for (const JsonValue& entry : root_.Find("objects")->Items())
        builder.BuildObject(entry, nullptr, 0);
    builder.ApplyFields();
}

ContentFolder::ContentFolder(std::filesystem::path root, const ComponentRegistry& registry,
                             const services::Settings* settings)
    : root_(std::move(root)), registry_(registry), settings_(settings) {}

SceneContext ContentFolder::Context() const {
    return SceneContext{registry_, root_ / "prefabs", settings_};
}

std::vector<SceneEntry> ContentFolder::BuildList(std::vector<std::string>& problems) const {
    const auto file = root_ / "scenes" / "BuildList.json";
    std::string error;
    const auto text = ReadFile(file, error);
    if (!text) {
        problems.push_back(file.string() + ": cannot be read: " + error);
        return {};
    }
    const auto list = JsonValue::Parse(*text);
    const auto names = list ? list->Find("scenes") : std::nullopt;
    if (!names || !names->IsArray()) {
        problems.push_back(file.string() + ": expected {\"scenes\": [names in build order]}");
        return {};
    }
    std::vector<SceneEntry> scenes;
    for (const JsonValue& name : names->Items()) {
        const std::string sceneName = name.Text();
        const auto sceneFile = root_ / "scenes" / (sceneName + ".json");
        scenes.push_back({sceneName, [sceneFile, context = Context()](Engine& engine) {
                              std::vector<std::string> sceneProblems;
                              if (auto scene = SceneData::FromFile(sceneFile, sceneProblems)) {
                                  scene->Instantiate(engine, context, sceneProblems);
                              }
                              for (const std::string& problem : sceneProblems)
                                  LogEngineError(problem);
                          }});
    }
    return scenes;
}

std::vector<std::string> ContentFolder::Check() const {
    std::vector<std::string> problems;
    const SceneContext context = Context();
    for (const SceneEntry& entry : BuildList(problems)) {
        Engine scratch;
        if (auto scene = SceneData::FromFile(root_ / "scenes" / (entry.name + ".json"), problems)) {
            scratch.BuildDormant([&](Engine& engine) { scene->Instantiate(engine, context, problems); });
        }
    }
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(root_ / "prefabs", error)) {
        if (file.path().extension() != ".json") continue;
        // A prefab is checked as the one object of a scene that places it.
        const std::string quotedName =
            services::JsonWriter().Set("prefab", file.path().stem().string()).Dump();
        auto scene = SceneData::FromText("{\"objects\": [" + quotedName + "]}",
                                         file.path().filename().string(), problems);
        Engine scratch;
        if (scene)
            scratch.BuildDormant([&](Engine& engine) { scene->Instantiate(engine, context, problems); });
    }
    return problems;
}

}  // namespace engine

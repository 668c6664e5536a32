/*
 * Turns scene and prefab JSON into engine objects. A Builder creates the objects depth first and
 * queues the fields of their components, which are set in a second step because they may name
 * other objects by path. Copies, and children left for later, go through the same Builder with the
 * content kept from the first build. Problems are collected as texts, and the build goes on with
 * what remains. The content folder supplies the list of scenes, and checks scenes and prefabs by
 * building them in scratch engines.
 */
#include "platform/engine/SceneData.h"

#include <set>

#include "platform/engine/ContentCheck.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/ModelPlacer.h"
#include "platform/engine/ObjectPathIndex.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/services/BoundedFile.h"
#include "platform/services/PlainName.h"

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
    // No result means that the value is not taken from a setting and is used as written.
    if (!value.IsObject() || !key || !key->IsString()) return std::nullopt;
    const auto text = settings ? settings->Get(*key->AsString()) : std::nullopt;
    // Without a default the result is a JSON null, not an empty optional, so the field is still
    // applied, with null as its value.
    if (!text) return value.Find("default").value_or(JsonValue());
    if (auto parsed = JsonValue::Parse(*text)) return parsed;
    // Text that is not JSON, such as hello, is written as {"v": "hello"} and read back, which
    // leaves the quoting and escaping to the writer.
    return JsonValue::Parse(services::JsonWriter().Set("v", *text).Dump())->Find("v");
}

// While a copy's fields are set: paths under the copied object's authored path lead into the
// copy, the others find what a scene load finds.
class CopyResolver final : public ObjectResolver {
  public:
    using FindOutside = std::function<GameObject*(std::string_view, const GameObject&)>;
    CopyResolver(const FindOutside& findOutside, GameObject& root, std::string_view path)
        : findOutside_(findOutside), root_(root), path_(path) {}

    GameObject* FindObject(std::string_view path) const override {
        if (path == path_) return &root_;
        // With the authored path A/B, the path A/B/C is searched in the copy as C. A/Bx also
        // starts with A/B but has no slash there, so it goes outside.
        if (path.size() > path_.size() && path.starts_with(path_) && path[path_.size()] == '/') {
            Transform* found = root_.transform().Find(path.substr(path_.size() + 1));
            // A path that leads into the copy but finds nothing there ends as null; it does not
            // fall back to the outside search.
            return found ? &found->gameObject() : nullptr;
        }
        return findOutside_(path, root_);
    }

  private:
    const FindOutside& findOutside_;
    GameObject& root_;
    // A view of the Builder's copyPath_, which must not change while this resolver is in use.
    std::string_view path_;
};

// A component that exists but whose fields are still to be set. `where` is worded when the
// component is added, for use in later messages.
struct PendingComponent {
    Component* component;
    JsonValue fields;
    std::string where;
};

std::string KindOf(const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Bool:
            return "true or false";
        case JsonValue::Kind::Number:
            return "a number";
        case JsonValue::Kind::String:
            return "a text";
        case JsonValue::Kind::Array:
            return "a list";
        case JsonValue::Kind::Object:
            return "an object";
    }
    return "";
}

// Carries the state of one build. BuildRoot or BuildChildren comes first and fills
// pendingComponents_; ApplyFields then sets those fields. The queue is not cleared, so a second
// ApplyFields would set the same fields again. A Builder makes at most one copy, since there is a
// single copyPath_ and copyRoot_.
class Builder {
  public:
    Builder(Engine& engine, std::shared_ptr<SceneContent> content, std::vector<std::string>& problems,
            std::string source)
        : engine_(engine),
          content_(std::move(content)),
          problems_(problems),
          source_(std::move(source)),
          expansion_(content_->prefabs, content_->context.limits) {}

    // A top-level object of a scene, or with `copyPath` set, a copy of a kept description.
    GameObject* BuildRoot(const JsonValue& entry, Transform* parent = nullptr,
                          std::optional<std::string> copyPath = std::nullopt,
                          const CopyResolver::FindOutside* findOutside = nullptr) {
        findOutside_ = findOutside;
        // Admission is decided before anything is created, so a refused entry leaves no half-built
        // object behind. The message uses the entry's name, else its prefab, else the default
        // name.
        if (auto refusal = expansion_.Admit(entry)) {
            const auto name = entry.Find("name");
            const auto prefab = entry.Find("prefab");
            const std::string shown = name && name->IsString()       ? *name->AsString()
                                      : prefab && prefab->IsString() ? *prefab->AsString()
                                                                     : "GameObject";
            Problem("object '" + shown + "' is not built: " + *refusal);
            return nullptr;
        }
        copyPath_ = std::move(copyPath);
        GameObject* root = BuildObject(entry, parent, nullptr);
        // This stays null when nothing was built. ApplyFields then takes the index branch, where
        // it has no queued fields to set.
        if (copyPath_) copyRoot_ = root;
        return root;
    }

    // Children of `parent` left for when it is first active: built under it as a load would
    // have, with `parentPath` its authored path.
    void BuildChildren(const JsonValue& children, GameObject& parent, const std::string& parentPath) {
        for (const JsonValue& child : children.Items())
            BuildObject(child, &parent.transform(), &parentPath);
    }

    // After every object exists, so that references may name objects built after their holder.
    void ApplyFields() {
        // The two optionals give the chosen resolver a place to live while `objects` refers to it.
        // Only one is filled, so making a copy does not cost an index of the scenes.
        std::optional<ObjectPathIndex> index;
        std::optional<CopyResolver> copy;
        // The cast gives both branches of the conditional one type, as the two resolver classes
        // are unrelated apart from their base.
        const ObjectResolver& objects =
            copyRoot_
                ? static_cast<const ObjectResolver&>(copy.emplace(*findOutside_, *copyRoot_, *copyPath_))
                : index.emplace(engine_);
        for (const PendingComponent& pending : pendingComponents_) {
            const ComponentType& type = pending.component->Type();
            for (const auto& [fieldName, raw] : pending.fields.Members()) {
                const FieldBinding* field = type.FindField(fieldName);
                if (field == nullptr) {
                    Problem(pending.where + ": unknown field '" + fieldName + "'");
                    continue;
                }
                // Settings are resolved before the field reads its value, so field types need not
                // know of them.
                const JsonValue value = SettingValue(raw, content_->context.settings).value_or(raw);
                // A field that fails is reported, and the component's other fields are still set.
                if (auto error = field->apply(*pending.component, FieldSource{value, objects})) {
                    Problem(pending.where + ": field '" + fieldName + "' (" + field->kind + "): " + *error);
                }
            }
        }
    }

  private:
    // The keys an object entry may have. A new key must be added here too, or BuildObject reports
    // it as unknown.
    inline static const std::set<std::string, std::less<>> kObjectKeys = {
        "name",  "tag",        "layer",    "active", "position", "rotation",
        "scale", "components", "children", "prefab", "model",    "loadWhenActive"};
    // Layers run from 0 to 31. The message in ApplyObjectOverrides spells out the 31, so the two
    // must change together.
    static constexpr int kLayers = 32;

    // `parentPath` is the parent's authored path, the one references were written with; null for
    // the root of what is built.
    GameObject* BuildObject(const JsonValue& entry, Transform* parent, const std::string* parentPath) {
        if (!entry.IsObject()) {
            Problem("an object entry is not a JSON object");
            return nullptr;
        }
        // Without a prefab the description is the entry itself. With one it is the prefab's
        // content, and the entry is laid over it further down.
        JsonValue description = entry;
        const auto prefab = entry.Find("prefab");
        if (prefab) {
            const auto name = prefab->AsString();
            if (!name) {
                Problem("an object's 'prefab' must be a text, not " + KindOf(*prefab));
                return nullptr;
            }
            std::string error;
            const JsonValue* loaded = content_->prefabs.Find(*name, error);
            if (loaded == nullptr) {
                Problem(error);
                return nullptr;
            }
            description = *loaded;
        }
        // Kept back until the object exists, because the messages show its path.
        std::vector<std::string> misfits;
        std::string name = "GameObject";
        // The entry's name wins over the prefab's, and that over the default: a prefab named
        // Enemy, placed with the name Boss, becomes Boss.
        if (prefab) name = TextOr(description, "name", name, misfits);
        name = TextOr(entry, "name", name, misfits);
        // From here on the object stays, whatever else in its entry is found wrong.
        GameObject& object = engine_.CreateGameObject(name, parent);
        // The authored path is handed down as text: under Level/Map, a Door gets Level/Map/Door.
        std::string path = parentPath ? *parentPath + "/" + name : name;
        // The root of a copy keeps the authored path even under another parent, so the paths below
        // it still match the references written for them. An empty path is replaced by the root's
        // name, since ApplyFields needs one to compare with.
        if (copyPath_ && !parentPath) {
            if (copyPath_->empty()) {
                copyPath_ = path;
            } else {
                path = *copyPath_;
            }
        }
        // These four values are what BuildCopy works from. The entry is kept, not the prefab's
        // content, so a copy expands the prefab again, from the library in the shared content.
        object.SetDescription(
            std::make_shared<const ObjectDescription>(ObjectDescription{entry, source_, path, content_}));
        for (const std::string& misfit : misfits)
            Problem("object '" + object.Path() + "': " + misfit);
        ApplyObject(object, description, path);
        // The entry comes second, so its values replace the prefab's. If both name a model, the
        // placer is called for each.
        if (prefab) {
            ApplyObjectOverrides(object, entry);
            PlaceModel(object, entry);
        }
        for (const auto& [key, value] : entry.Members()) {
            if (!kObjectKeys.contains(key))
                Problem("object '" + object.Path() + "': unknown key '" + key + "'");
        }
        return &object;
    }

    // The text at `key`, or `fallback` where there is none; one of another kind is a misfit.
    static std::string TextOr(const JsonValue& object, std::string_view key, std::string fallback,
                              std::vector<std::string>& misfits) {
        const auto value = object.Find(key);
        if (!value) return fallback;
        if (auto text = value->AsString()) return *text;
        misfits.push_back(Misfit(key, "a text", *value));
        return fallback;
    }

    // For the key tag holding a number, with "a text" wanted, this gives: 'tag' must be a text,
    // not a number.
    static std::string Misfit(std::string_view key, std::string_view wanted, const JsonValue& value) {
        return "'" + std::string(key) + "' must be " + std::string(wanted) + ", not " + KindOf(value);
    }

    // The value at `key` when it is of `kind`; one of another kind is reported and left out.
    std::optional<JsonValue> Expect(const std::string& where, const JsonValue& object, std::string_view key,
                                    JsonValue::Kind kind, std::string_view wanted) {
        auto value = object.Find(key);
        // An absent key also ends here, with an empty result and no report. Callers rely on the
        // kind being right: they dereference AsString() and AsBool() without another test.
        if (!value || value->GetKind() == kind) return value;
        Problem(where + ": " + Misfit(key, wanted, *value));
        return std::nullopt;
    }

    // Runs in a fixed order: the object's own values, components, model, children. Component
    // fields are only queued here, as the objects they name may not exist yet.
    void ApplyObject(GameObject& object, const JsonValue& description, const std::string& path) {
        ApplyObjectOverrides(object, description);
        const std::string where = "object '" + object.Path() + "'";
        if (auto components = Expect(where, description, "components", JsonValue::Kind::Array, "a list")) {
            for (const JsonValue& entry : components->Items())
                AddComponent(object, entry);
        }
        PlaceModel(object, description);
        if (auto children = Expect(where, description, "children", JsonValue::Kind::Array, "a list")) {
            if (LoadWhenActive(where, description)) {
                // Everything is captured by value, because this Builder is gone by the time the
                // function runs. Sharing the content keeps the prefabs that are already parsed.
                engine_.BuildWhenActive(object, [content = content_, source = source_, children = *children,
                                                 path](GameObject& parent) {
                    // The list given to the load may no longer exist by then, so these problems
                    // are collected separately and logged.
                    std::vector<std::string> problems;
                    // This Builder has no copy path, so its fields are resolved through an index
                    // made after the children are built.
                    Builder later(parent.engine(), content, problems, source);
                    later.BuildChildren(children, parent, path);
                    later.ApplyFields();
                    for (const std::string& problem : problems)
                        LogEngineError(problem);
                });
                // Without this return the children would be built now and again later.
                return;
            }
            for (const JsonValue& child : children->Items())
                BuildObject(child, &object.transform(), &path);
        }
    }

    // "loadWhenActive": true leaves an object's children, and the models and textures their
    // components name, for when the object is first active (a level's map part of several, only
    // one of which a level shows). Only a scene load leaves them: a copy, or a scene built to be
    // checked, builds them at once.
    bool LoadWhenActive(const std::string& where, const JsonValue& description) {
        const auto flag =
            Expect(where, description, "loadWhenActive", JsonValue::Kind::Bool, "true or false");
        // The flag is read first, so one of the wrong kind is reported even where the other
        // conditions rule out waiting.
        return flag && *flag->AsBool() && engine_.loadingScene() && !copyPath_;
    }

    // The model's objects come before the authored children, so that a child of the same name as
    // a model node does not take its place in path references.
    void PlaceModel(GameObject& object, const JsonValue& description) {
        const std::string where = "object '" + object.Path() + "'";
        const auto model = Expect(where, description, "model", JsonValue::Kind::String, "a text");
        if (!model) return;
        ModelPlacer* placer = ScopedModelPlacer::Find(&ModelPlacerSet::placer);
        // The object stays without its model, and the build goes on.
        if (placer == nullptr)
            return Problem(where + ": model '" + *model->AsString() + "': no models are wired");
        if (auto error = placer->Place(engine_, object, *model->AsString())) Problem(where + ": " + *error);
    }

    // Changes only what the description names, so it can run for a prefab and then for the entry
    // that places it. With layer 5 in the prefab and only a position in the entry, the object
    // keeps layer 5.
    void ApplyObjectOverrides(GameObject& object, const JsonValue& description) {
        const std::string where = "object '" + object.Path() + "'";
        if (auto tag = Expect(where, description, "tag", JsonValue::Kind::String, "a text"))
            object.SetTag(*tag->AsString());
        if (auto layer = description.Find("layer")) {
            const auto number = layer->AsInteger();
            // The range is tested before the cast to int, so a number too large for int cannot
            // turn into a valid layer.
            if (number && *number >= 0 && *number < kLayers) {
                object.SetLayer(static_cast<int>(*number));
            } else {
                Problem(where + ": " + Misfit("layer", "a whole number from 0 to 31", *layer));
            }
        }
        if (auto active = Expect(where, description, "active", JsonValue::Kind::Bool, "true or false"))
            object.SetActive(*active->AsBool());
        // Shared by the three reads below; each uses it only after its own read succeeded, so a
        // bad vector leaves that part of the transform as it was.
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
        // The reader for vector fields serves here too. A vector names no object, so no path index
        // is needed.
        if (auto error = FieldTraits<Vec3>::Read(FieldSource{value, NoObjects()}, out)) {
            Problem("object '" + object.Path() + "': " + what + ": " + *error);
            return false;
        }
        return true;
    }

    void AddComponent(GameObject& object, const JsonValue& entry) {
        const std::string where = "object '" + object.Path() + "'";
        if (!entry.IsObject()) return Problem(where + ": a component entry is not a JSON object");
        auto type = entry.Find("type");
        if (type && !type->IsString())
            return Problem(where + ": a component's " + Misfit("type", "a text", *type));
        const std::string typeName = type ? *type->AsString() : "";
        // The lookup comes before the component is added: an unknown type adds nothing, and the
        // object's remaining components are still tried.
        const ComponentType* componentType = content_->context.registry.Find(typeName);
        if (componentType == nullptr) return Problem(where + ": unknown component type '" + typeName + "'");
        Component& component = object.AddComponent(*componentType);
        const std::string componentWhere = where + ": " + typeName;
        if (auto enabled = Expect(componentWhere, entry, "enabled", JsonValue::Kind::Bool, "true or false"))
            component.SetEnabled(*enabled->AsBool());
        // The queue holds the component's address, so the component must stay in place until
        // ApplyFields has run. One without fields is not queued.
        if (auto fields = Expect(componentWhere, entry, "fields", JsonValue::Kind::Object, "an object"))
            pendingComponents_.push_back({&component, *fields, componentWhere});
    }

    void Problem(const std::string& text) { problems_.push_back(source_ + ": " + text); }

    Engine& engine_;
    std::shared_ptr<SceneContent> content_;
    // Belongs to the caller and must outlive the Builder.
    std::vector<std::string>& problems_;
    std::string source_;
    // Must be declared after content_: its initializer reads content_, and members are initialized
    // in the order of declaration.
    SceneExpansion expansion_;
    std::vector<PendingComponent> pendingComponents_;
    std::optional<std::string> copyPath_;  // the copied root's authored path; empty until it is built
    GameObject* copyRoot_ = nullptr;
    // Borrowed from the caller of BuildRoot; it must live until ApplyFields has run.
    const CopyResolver::FindOutside* findOutside_ = nullptr;
};

}  // namespace

std::optional<SceneData> SceneData::FromText(std::string_view text, std::string source,
                                             std::vector<std::string>& problems) {
    auto root = JsonValue::Parse(text);
    // Instantiate uses the "objects" list without testing for it, so a text that lacks one must be
    // turned away here.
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
    // Problems in the content are reported under the bare file name, which becomes the scene's
    // source.
    return FromText(*text, file.filename().string(), problems);
}

void SceneData::Instantiate(Engine& engine, const SceneContext& context,
                            std::vector<std::string>& problems) const {
    // The content outlives this call: the objects' descriptions and any children left for later
    // share it.
    Builder builder(engine, std::make_shared<SceneContent>(context), problems, source_);
    for (const JsonValue& entry : root_.Find("objects")->Items())
        builder.BuildRoot(entry);
    builder.ApplyFields();
}

// Builds from the description, not from the object's present state, so changes made since it was
// built are not taken over. Returns null when the root cannot be built, with the reason in
// `problems`.
GameObject* SceneData::BuildCopy(
    Engine& engine, const ObjectDescription& description, Transform* parent,
    const std::function<GameObject*(std::string_view, const GameObject&)>& findOutside,
    std::vector<std::string>& problems) {
    Builder builder(engine, description.content, problems, description.source);
    GameObject* root = builder.BuildRoot(description.entry, parent, description.path, &findOutside);
    builder.ApplyFields();
    return root;
}

ContentFolder::ContentFolder(std::filesystem::path root, const ComponentRegistry& registry,
                             const services::Settings* settings)
    : root_(std::move(root)), registry_(registry), settings_(settings) {}

SceneContext ContentFolder::Context() const {
    return SceneContext{registry_, root_ / "prefabs", settings_};
}

// Gives one entry for each usable name, in the order of the file. A bad name is reported and
// skipped, so the entries after it move up: if the second of three is bad, the third becomes the
// second. No scene file is opened here.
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
        const auto sceneName = name.AsString();
        if (!sceneName) {
            problems.push_back(file.string() + ": a scene name must be a text, not " + KindOf(name));
            continue;
        }
        // The name becomes a file name under scenes/; like a prefab's, it must not lead elsewhere.
        if (!services::IsPlainName(*sceneName)) {
            problems.push_back(file.string() + ": scene name '" + *sceneName + "' is not a plain name");
            continue;
        }
        const auto sceneFile = root_ / "scenes" / (*sceneName + ".json");
        // The path and context are captured by value, so an entry does not need this ContentFolder
        // to stay alive. The scene file is read again on each call.
        scenes.push_back({*sceneName, [sceneFile, context = Context()](Engine& engine) {
                              std::vector<std::string> sceneProblems;
                              if (auto scene = SceneData::FromFile(sceneFile, sceneProblems)) {
                                  scene->Instantiate(engine, context, sceneProblems);
                              }
                              for (const std::string& problem : sceneProblems)
                                  LogEngineError(problem);
                          }});
    }
    // Also reached when the file lists names but each of them was refused above.
    if (scenes.empty()) problems.push_back(file.string() + ": the build list names no scene to load");
    return scenes;
}

// Builds the listed scenes and then the prefab files, and returns the problems of all of them.
// Each gets an Engine of its own, so objects of one cannot satisfy references in another. `game`
// may be null, which leaves out the game's own checks.
std::vector<std::string> ContentFolder::Check(ContentCheck* game) const {
    std::vector<std::string> problems;
    const SceneContext context = Context();
    for (const SceneEntry& entry : BuildList(problems)) {
        Engine scratch;
        if (auto scene = SceneData::FromFile(root_ / "scenes" / (entry.name + ".json"), problems)) {
            scratch.BuildDormant([&](Engine& engine) { scene->Instantiate(engine, context, problems); });
            // Called while the scratch engine still holds the scene; the engine ends with this
            // turn of the loop.
            if (game != nullptr) game->Scene(scratch, scene->source(), problems);
        }
    }
    if (game != nullptr) game->Finish(problems);
    std::error_code error;
    // With an error_code, a folder that cannot be opened gives an empty loop where the other form
    // would throw.
    for (const auto& file : std::filesystem::directory_iterator(root_ / "prefabs", error)) {
        if (file.path().extension() != ".json") continue;
        // A prefab is checked as the one object of a scene that places it.
        const std::string quotedName =
            services::JsonWriter().Set("prefab", file.path().stem().string()).Dump();
        // For Enemy.json the text is {"objects": [{"prefab": "Enemy"}]}. The writer makes the
        // inner object, so special characters in a file name are escaped.
        auto scene = SceneData::FromText("{\"objects\": [" + quotedName + "]}",
                                         file.path().filename().string(), problems);
        Engine scratch;
        if (scene)
            scratch.BuildDormant([&](Engine& engine) { scene->Instantiate(engine, context, problems); });
    }
    return problems;
}

}  // namespace engine

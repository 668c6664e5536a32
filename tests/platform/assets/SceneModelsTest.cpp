// Models placed by scenes and prefabs: the node tree as objects, renderers sharing one mesh and
// material per model, references by path into a model, copies, bad models and the handedness rule.
#include "platform/assets/SceneModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/Services.h"
#include "support/Files.h"
#include "support/GltfWriter.h"
#include "support/TempDir.h"

namespace {

using testing_support::GltfWriter;

// A creature facing +Z as glTF has it: root "Creature" at (1, 0, 2); a skinned "Body" on the joints
// "Hips" and "Spine"; a "Prop" mesh under the hips. Its one triangle lies on the model's left (+X in
// glTF) and faces its front.
GltfWriter Creature() {
    GltfWriter writer;
    const int positions = writer.AddFloats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    const int normals = writer.AddFloats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    // Four joint slots per vertex: the first vertex follows slot 0, the Hips, and the other two
    // slot 1, the Spine. The weights below put everything on the first of the four.
    const int joints = writer.AddBytes({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int weights = writer.AddFloats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int indices = writer.AddShorts({0, 1, 2}, "SCALAR");
    // The hips' inverse bind matrix moves down by 1 and towards -X by 3 (column major).
    const int inverseBind = writer.AddFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, -1, 0, 1,  //
                                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  -2, 0, 1},
                                             "MAT4");
    const auto n = [](int i) { return std::to_string(i); };
    // Both meshes use the same position and normal accessors; Body adds joints and weights, Prop
    // does not.
    const std::string attributes = "\"POSITION\":" + n(positions) + ",\"NORMAL\":" + n(normals);
    writer.meshes.push_back("{\"name\":\"Body\",\"primitives\":[{\"attributes\":{" + attributes +
                            ",\"JOINTS_0\":" + n(joints) + ",\"WEIGHTS_0\":" + n(weights) +
                            "},\"indices\":" + n(indices) + ",\"material\":0}]}");
    // Prop draws the same triangle twice, with material 1 and then material 0. The reversed order
    // shows whether each submesh really gets its own material and not simply the list in file
    // order.
    writer.meshes.push_back("{\"name\":\"Prop\",\"primitives\":[{\"attributes\":{" + attributes +
                            "},\"indices\":" + n(indices) + ",\"material\":1},{\"attributes\":{" +
                            attributes + "},\"indices\":" + n(indices) + ",\"material\":0}]}");
    writer.materials.push_back(
        "{\"name\":\"Fur\",\"pbrMetallicRoughness\":{\"baseColorFactor\":[1,0.5,0,1]}}");
    writer.materials.push_back("{\"name\":\"Gear\"}");
    // Nodes are known by their place in this list: Creature 0, Body 1, Hips 2, Spine 3, Prop 4.
    // The children and the skin's joints below use those numbers, so a node added in the middle
    // would shift them.
    writer.nodes.push_back("{\"name\":\"Creature\",\"translation\":[1,0,2],\"children\":[1,2]}");
    writer.nodes.push_back("{\"name\":\"Body\",\"mesh\":0,\"skin\":0}");
    // A quarter turn about Y: glTF's +X (the model's left) turns towards -Z.
    writer.nodes.push_back(
        "{\"name\":\"Hips\",\"translation\":[0,1,0],\"rotation\":[0,0.70710678,0,0.70710678],"
        "\"children\":[3,4]}");
    writer.nodes.push_back("{\"name\":\"Spine\",\"translation\":[1,0,2]}");
    writer.nodes.push_back("{\"name\":\"Prop\",\"mesh\":1}");
    // Joints 2 and 3 are Hips and Spine. Their order ties together the vertices' slots, the
    // inverse bind matrices and, later, the renderer's bones.
    writer.skins.push_back("{\"joints\":[2,3],\"inverseBindMatrices\":" + n(inverseBind) + "}");
    return writer;
}

void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class SceneModelsTest : public testing::Test {
  protected:
    // Runs once the members exist. The renderer types must be registered before a scene can name
    // them, and the creature must be on disk before the first Load. The cache was already given
    // the models folder by then, which is fine because it reads a file only when asked for it.
    SceneModelsTest() : scopedServices(serviceSet) {
        render::RegisterComponents(registry);
        std::filesystem::create_directories(folder.Path() / "models" / "creature");
        testing_support::WriteFile(folder.Path() / "models" / "creature" / "creature.gltf",
                                   Creature().Gltf());
        std::filesystem::create_directories(folder.Path() / "prefabs");
    }

    // Builds the scene's objects as a scene load does, dormant; its problems.
    std::vector<std::string> Load(const std::string& objects, engine::SceneLimits limits = {}) {
        // One list collects the problems of reading the text and of building the objects, so a
        // test that expects an empty list checks both.
        std::vector<std::string> problems;
        auto scene = engine::SceneData::FromText("{\"objects\": [" + objects + "]}", "Level.json", problems);
        EXPECT_TRUE(scene.has_value());
        engine::SceneContext context{registry, folder.Path() / "prefabs", nullptr, limits};
        // The objects are built without being woken, which is why the tests look them up with
        // FindIncludingInactive.
        engine.BuildDormant([&](engine::Engine& e) { scene->Instantiate(e, context, problems); });
        return problems;
    }

    // Returns a reference, so there has to be an object. An ASSERT cannot be used in a function
    // that returns a value; the failed expectation prints the path first and then the run is
    // aborted.
    engine::Transform& At(std::string_view path) {
        engine::GameObject* found = engine.FindIncludingInactive(path);
        EXPECT_NE(found, nullptr) << path;
        if (found == nullptr) std::abort();
        return found->transform();
    }

    // The order of these members matters. Each is built from ones above it, and the engine comes
    // last so that it is destroyed first, while the models and services its objects use are still
    // there.
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    testing_support::TempDir folder;
    engine::ComponentRegistry registry;
    assets::ModelCache cache{folder.Path() / "models"};
    // One SceneModels serves both ways into a model: as the placer of objects with a "model", and
    // through RenderAssets for fields that name a mesh or material. That is how both ends come to
    // share the same meshes and materials.
    assets::SceneModels models{cache};
    engine::ModelPlacerSet placerSet{&models};
    engine::ScopedModelPlacer scopedPlacer{placerSet};
    render::RenderAssets renderAssets{&models};
    render::ScopedRenderAssets scopedRenderAssets{renderAssets};
    engine::Engine engine;
};

TEST_F(SceneModelsTest, TheNodeTreeBecomesObjectsWithRenderersAndBones) {
    EXPECT_EQ(Load(R"({"name": "Cat", "model": "creature/creature.gltf",
                      "children": [{"name": "Collar"}]})"),
              std::vector<std::string>{});

    engine::Transform& cat = At("Cat");
    // The model's root comes before the authored children.
    ASSERT_EQ(cat.children().size(), 2u);
    EXPECT_EQ(cat.children()[0]->gameObject().name(), "Creature");
    EXPECT_EQ(cat.children()[1]->gameObject().name(), "Collar");
    // The file says (1, 0, 2); the x of every node translation changes sign. The Spine's, also (1,
    // 0, 2), is relative to the Hips and is mirrored in the same way.
    ExpectNear(At("Cat/Creature").localPosition, {-1, 0, 2});
    ExpectNear(At("Cat/Creature/Hips/Spine").localPosition, {-1, 0, 2});

    // A node with a mesh and a skin gets the skinned renderer; Prop, with a mesh alone, gets the
    // plain one further down.
    auto* body = At("Cat/Creature/Body").gameObject().GetComponent<render::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->mesh, nullptr);
    EXPECT_EQ(body->mesh->name, "Body");
    // Bones are the placed objects of the skin's joints, in the skin's order. They have to line up
    // with inverseBindMatrices and with the slots in the vertices, or the mesh would follow the
    // wrong bones.
    EXPECT_EQ(body->bones,
              (std::vector<engine::Transform*>{&At("Cat/Creature/Hips"), &At("Cat/Creature/Hips/Spine")}));
    // The skin names no root of its own; its first joint is expected here.
    EXPECT_EQ(body->rootBone, &At("Cat/Creature/Hips"));
    ASSERT_EQ(body->inverseBindMatrices.size(), 2u);
    // Mirrored as the nodes are: glTF's move towards -X is one towards +X.
    ExpectNear(engine::Vec3(body->inverseBindMatrices[0][3]), {3, -1, 0});

    auto* prop = At("Cat/Creature/Hips/Prop").gameObject().GetComponent<render::MeshRenderer>();
    ASSERT_NE(prop, nullptr);
    ASSERT_EQ(prop->materials.size(), 2u);
    EXPECT_EQ(prop->materials[0]->name, "Gear");
    // Compares pointers: Prop's second submesh and Body use one and the same Fur object, so a
    // change to its colour would show on both.
    EXPECT_EQ(prop->materials[1], body->materials[0]);
    EXPECT_EQ(body->materials[0]->color, engine::Vec4(1, 0.5f, 0, 1));
    // The Hips node has no mesh, so it becomes a bare object.
    EXPECT_EQ(At("Cat/Creature/Hips").gameObject().GetComponent<render::MeshRenderer>(), nullptr);
}

TEST_F(SceneModelsTest, ASubmeshWithoutAMaterialIsDrawnPlainWhite) {
    // This triangle's primitive names no material, the case the model stores as -1.
    testing_support::WriteFile(folder.Path() / "models" / "tri.gltf", testing_support::Triangle().Gltf());
    EXPECT_EQ(Load(R"({"name": "A", "model": "tri.gltf"}, {"name": "B", "model": "tri.gltf"})"),
              std::vector<std::string>{});
    auto* a = At("A/root").gameObject().GetComponent<render::MeshRenderer>();
    auto* b = At("B/root").gameObject().GetComponent<render::MeshRenderer>();
    ASSERT_EQ(a->materials.size(), 1u);
    // The slot is filled with a real material, not left null, so the submesh can still be drawn.
    ASSERT_NE(a->materials[0], nullptr);
    EXPECT_EQ(a->materials[0]->color, engine::Vec4(1.0f));
    EXPECT_EQ(a->materials[0]->mainTexture, nullptr);
    // Both placements hold the same plain material object, not one each.
    EXPECT_EQ(a->materials, b->materials);
}

// glTF's model faces +Z with its left at +X; in the engine it faces +Z with its left at -X, so a
// point on its left is still on its left, its front still in front, and a turn keeps its sense.
TEST_F(SceneModelsTest, AModelKeepsItsFrontItsLeftAndItsTurnsInTheEngine) {
    EXPECT_EQ(Load(R"({"name": "Cat", "model": "creature/creature.gltf"})"), std::vector<std::string>{});
    // The Creature node has no rotation, so its right and forward can be compared directly with
    // the mesh's own axes.
    const engine::Transform& creature = At("Cat/Creature");
    const render::Mesh& mesh =
        *At("Cat/Creature/Body").gameObject().GetComponent<render::SkinnedMeshRenderer>()->mesh;
    ASSERT_EQ(mesh.positions.size(), 3u);
    // The corner at glTF (1, 0, 0), the model's left.
    EXPECT_LT(glm::dot(mesh.positions[1], creature.right()), 0.0f);
    // The triangle faces the model's front (+Z) by the engine's winding, and so does its normal.
    const engine::Vec3 a = mesh.positions[mesh.indices[0]];
    // With the last two corners swapped the indices are 0, 2, 1, so a = (0, 0, 0), b = (0, 1, 0)
    // and c = (-1, 0, 0), and the cross product is (0, 0, 1), to the front. Mirrored without the
    // swap it would be (0, 0, -1) and the triangle would show its back.
    const engine::Vec3 b = mesh.positions[mesh.indices[1]];
    const engine::Vec3 c = mesh.positions[mesh.indices[2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), creature.forward()), 0.0f);
    EXPECT_EQ(mesh.normals[0], engine::Vec3(0, 0, 1));
    // A quarter turn that takes glTF's +X (the left) towards -Z takes the engine's left, -X,
    // towards -Z as well: the same turn seen from above.
    ExpectNear(At("Cat/Creature/Hips").localRotation * engine::Vec3(-1, 0, 0), {0, 0, -1});
}

TEST_F(SceneModelsTest, FieldsNameTheSameMeshesAndMaterialsAndReachIntoTheModel) {
    // A mesh or material is named by the model's path, a # and the name inside it. The bones and
    // the root bone are object paths, and they lead to nodes this text never lists: they exist
    // because the Cat's and the Dog's models were placed.
    EXPECT_EQ(Load(R"({"name": "Cat", "model": "creature/creature.gltf"},
                     {"name": "Dog", "model": "creature/creature.gltf"},
                     {"name": "Statue", "components": [{"type": "SkinnedMeshRenderer", "fields": {
                         "mesh": "creature/creature.gltf#Prop",
                         "materials": ["creature/creature.gltf#Fur", null],
                         "bones": ["Cat/Creature/Hips/Spine", null],
                         "rootBone": "Dog/Creature/Hips"}}]})"),
              std::vector<std::string>{});

    auto* cat = At("Cat/Creature/Body").gameObject().GetComponent<render::SkinnedMeshRenderer>();
    auto* dog = At("Dog/Creature/Body").gameObject().GetComponent<render::SkinnedMeshRenderer>();
    auto* prop = At("Dog/Creature/Hips/Prop").gameObject().GetComponent<render::MeshRenderer>();
    auto* statue = At("Statue").gameObject().GetComponent<render::SkinnedMeshRenderer>();
    // Meshes and materials are shared between the placements, but the bones are not: each creature
    // must move its own nodes.
    EXPECT_EQ(cat->mesh, dog->mesh);
    EXPECT_EQ(cat->materials, dog->materials);
    EXPECT_NE(cat->bones, dog->bones);
    EXPECT_EQ(statue->mesh, prop->mesh);
    // The null in the list keeps its place, since a material's position decides which submesh it
    // is for. The same goes for the null bone below.
    EXPECT_EQ(statue->materials,
              (std::vector<std::shared_ptr<render::Material>>{cat->materials[0], nullptr}));
    EXPECT_EQ(statue->bones, (std::vector<engine::Transform*>{&At("Cat/Creature/Hips/Spine"), nullptr}));
    EXPECT_EQ(statue->rootBone, &At("Dog/Creature/Hips"));
}

// What a left scene used is let go of: a model stays while a renderer or anyone else holds one of
// its meshes or materials, and is freed once nothing does; named again, it is loaded again.
TEST_F(SceneModelsTest, AModelNothingHoldsIsLetGoOfAndLoadsAgain) {
    ASSERT_EQ(Load(R"({"name": "Cat", "model": "creature/creature.gltf"})"), std::vector<std::string>{});
    // Held weakly, so that the test itself does not keep alive what it is watching.
    std::weak_ptr<const assets::Model> model = cache.Get("creature/creature.gltf");
    std::string error;
    // From here on there are two holders, the cat's renderers and this pointer; they are let go
    // one after the other below.
    auto fur = models.FindMaterial("creature/creature.gltf", "Fur", error);
    models.DropUnused();
    EXPECT_FALSE(model.expired()) << "the cat's renderers hold it";

    engine.Destroy(*engine.FindIncludingInactive("Cat"));
    // Steps the engine once between destroying the cat and the drop, so that fur is the only thing
    // left holding a part of the model.
    engine.Step(0.02);
    models.DropUnused();
    EXPECT_FALSE(model.expired()) << "a material of it is held";
    // Asking again gives the very same object: the drop kept the model whole and did not load a
    // second one beside it.
    EXPECT_EQ(models.FindMaterial("creature/creature.gltf", "Fur", error), fur);

    // Has to be taken before the reset, while there is still something to watch.
    std::weak_ptr<render::Material> furLeft = fur;
    fur.reset();
    models.DropUnused();
    EXPECT_TRUE(model.expired());
    EXPECT_TRUE(furLeft.expired());

    // After the drop the same path must work again from the start, with a mesh on the renderer.
    ASSERT_EQ(Load(R"({"name": "Dog", "model": "creature/creature.gltf"})"), std::vector<std::string>{});
    EXPECT_NE(At("Dog/Creature/Body").gameObject().GetComponent<render::SkinnedMeshRenderer>()->mesh,
              nullptr);
}

TEST_F(SceneModelsTest, APrefabPlacesItsModelAndACopyGetsItsOwnNodes) {
    // The prefab uses the model twice: it is placed as children, and its Prop mesh is set on a
    // renderer of the root object itself.
    testing_support::WriteFile(folder.Path() / "prefabs" / "Hero.json",
                               R"({"name": "Hero", "model": "creature/creature.gltf", "components": [
                                   {"type": "MeshRenderer", "fields": {"mesh": "creature/creature.gltf#Prop"}}]})");
    EXPECT_EQ(Load(R"({"prefab": "Hero"})"), std::vector<std::string>{});
    engine::GameObject& hero = At("Hero").gameObject();
    // glm's quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    engine::GameObject* copy = engine.Instantiate(hero, {0, 0, 5}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    // A copy made directly has no list of problems to fill, so trouble would turn up in the log.
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error), std::vector<std::string>{});

    engine::Transform* copyBody = copy->transform().Find("Creature/Body");
    ASSERT_NE(copyBody, nullptr);
    auto* original = At("Hero/Creature/Body").gameObject().GetComponent<render::SkinnedMeshRenderer>();
    auto* copied = copyBody->gameObject().GetComponent<render::SkinnedMeshRenderer>();
    ASSERT_NE(copied, nullptr);
    // The copied bones must be found under the copy. Were they still the original's nodes, the
    // copy's skin would bend with the hero it was made from.
    EXPECT_EQ(copied->bones,
              (std::vector<engine::Transform*>{copy->transform().Find("Creature/Hips"),
                                               copy->transform().Find("Creature/Hips/Spine")}));
    // Only the nodes are duplicated; the mesh and the materials stay shared with the original.
    EXPECT_EQ(copied->mesh, original->mesh);
    EXPECT_EQ(copied->materials, original->materials);
    // The copy was placed at (0, 0, 5), but this position is relative to its root and so stays the
    // mirrored one of the model.
    ExpectNear(copy->transform().Find("Creature")->localPosition, {-1, 0, 2});
}

TEST_F(SceneModelsTest, AModelOrANameThatCannotBeHadIsOneLineAndTheObjectStays) {
    const std::string modelsFolder = (folder.Path() / "models").string();
    struct Case {
        const char* object;
        std::string line;
    };
    // Each case fails at another step: a file that is not there, a value of the wrong type, an
    // unknown mesh, a list with one good and one unknown material, and a reference without the #
    // part.
    const Case cases[] = {
        {R"({"name": "Cat", "model": "creature/missing.glb"})",
         "Level.json: object 'Cat': model: no model 'creature/missing.glb' in " + modelsFolder},
        {R"({"name": "Cat", "model": 7})", "Level.json: object 'Cat': 'model' must be a text, not a number"},
        {R"({"name": "Cat", "components": [{"type": "MeshRenderer", "fields": {
             "mesh": "creature/creature.gltf#Tail"}}]})",
         "Level.json: object 'Cat': MeshRenderer: field 'mesh' (model mesh): the model "
         "'creature/creature.gltf' has no mesh 'Tail'"},
        {R"({"name": "Cat", "components": [{"type": "MeshRenderer", "fields": {
             "materials": ["creature/creature.gltf#Fur", "creature/creature.gltf#Silk"]}}]})",
         "Level.json: object 'Cat': MeshRenderer: field 'materials' (list): the model "
         "'creature/creature.gltf' has no material 'Silk'"},
        {R"({"name": "Cat", "components": [{"type": "MeshRenderer", "fields": {"mesh": "Body"}}]})",
         "Level.json: object 'Cat': MeshRenderer: field 'mesh' (model mesh): 'Body' is not "
         "\"model.glb#name\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // Each case builds its own Cat, so it needs an engine without the one from the case
        // before.
        engine::Engine fresh;
        std::vector<std::string> problems;
        auto scene = engine::SceneData::FromText(std::string("{\"objects\": [") + c.object + "]}",
                                                 "Level.json", problems);
        ASSERT_TRUE(scene.has_value());
        fresh.BuildDormant([&](engine::Engine& e) {
            scene->Instantiate(e, engine::SceneContext{registry, folder.Path() / "prefabs"}, problems);
        });
        EXPECT_EQ(problems, std::vector<std::string>{c.line});
        engine::GameObject* cat = fresh.FindIncludingInactive("Cat");
        ASSERT_NE(cat, nullptr);
        // A model that could not be had leaves no half-built nodes under the object.
        EXPECT_TRUE(cat->transform().children().empty());
        // The renderer is still added, with the field left unset. In the list case the known Fur
        // is not kept either: one bad entry leaves the whole list empty.
        if (auto* renderer = cat->GetComponent<render::MeshRenderer>()) {
            EXPECT_EQ(renderer->mesh, nullptr);
            EXPECT_TRUE(renderer->materials.empty());
        }
    }
    // The problem list is the only report; the same failure must not be logged as well.
    EXPECT_EQ(logSink.Texts(services::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(SceneModelsTest, AModelsObjectsCountTowardsTheSceneLimits) {
    // The creature is five objects three levels deep under the one that places it.
    engine::SceneLimits fewObjects;
    // Cat and the creature's five objects make six, one more than allowed. The other limit stays
    // at its default, so each case trips on one thing.
    fewObjects.maxObjects = 5;
    engine::SceneLimits shallow;
    // Cat, Creature, Hips and Spine are four levels, again one too many.
    shallow.maxDepth = 3;
    engine::SceneLimits enough;
    // Exactly what is needed, six objects and four levels, so the limits themselves are still
    // allowed.
    enough.maxObjects = 6;
    enough.maxDepth = 4;
    struct Case {
        engine::SceneLimits limits;
        bool built;
    };
    for (const Case& c : {Case{fewObjects, false}, Case{shallow, false}, Case{enough, true}}) {
        engine::Engine fresh;
        std::vector<std::string> problems;
        auto scene = engine::SceneData::FromText(
            R"({"objects": [{"name": "Cat", "model": "creature/creature.gltf"}]})", "Level.json", problems);
        fresh.BuildDormant([&](engine::Engine& e) {
            scene->Instantiate(
                e, engine::SceneContext{registry, folder.Path() / "prefabs", nullptr, c.limits}, problems);
        });
        // Over a limit nothing is left behind, not even the Cat that places the model, and there
        // is exactly one problem to read.
        EXPECT_EQ(fresh.FindIncludingInactive("Cat") != nullptr, c.built);
        EXPECT_EQ(problems.size(), c.built ? 0u : 1u);
    }
}

}  // namespace

// A loaded model's meshes become the triangles MeshColliders name, by model path and mesh name,
// added by hand or loaded from the library's model source when a collider first names one.
#include "platform/physics/ModelMeshes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

render::Mesh Triangle(std::string name, float size) {
    render::Mesh mesh;
    mesh.name = std::move(name);
    mesh.positions = {{0, 0, 0}, {size, 0, 0}, {0, 0, size}};
    mesh.indices = {0, 1, 2};
    return mesh;
}

TEST(ModelMeshesTest, EachMeshIsNamedByItsModelAndItsNameOrIndex) {
    assets::Model model;
    model.name = "props/crate.glb";
    render::Mesh named;
    named.name = "lid";
    named.positions = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    named.indices = {0, 1, 2};
    render::Mesh unnamed;
    unnamed.positions = {{0, 0, 0}, {0, 0, 1}, {3, 0, 0}};
    unnamed.indices = {2, 1, 0};
    model.meshes = {named, unnamed};

    physics::MeshLibrary library;
    physics::AddModelMeshes(model, library);
    const auto lid = library.Find("props/crate.glb#lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->vertices, named.positions);
    EXPECT_EQ(lid->indices, named.indices);
    const auto second = library.Find("props/crate.glb#1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->indices, unnamed.indices);
}

// The level's ground is a MeshCollider naming "map/area.glb#Terrain": the model is loaded once,
// when a collider first asks, and every mesh of it is known from then on.
TEST(ModelMeshesTest, AMissingNameLoadsItsModelOnceFromTheSource) {
    std::map<std::string, int> asked;
    physics::MeshLibrary library;
    library.Add("map/area.glb#Scenery", {{{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, {0, 1, 2}});
    library.SetModelSource([&asked](std::string_view path) -> std::shared_ptr<const assets::Model> {
        ++asked[std::string(path)];
        if (path != "map/area.glb") return nullptr;
        auto model = std::make_shared<assets::Model>();
        model->name = "map/area.glb";
        model->meshes = {Triangle("Terrain", 4.0f), Triangle("Scenery", 1.0f), Triangle("Water", 2.0f)};
        return model;
    });

    const auto terrain = library.Find("map/area.glb#Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->vertices[1], engine::Vec3(4, 0, 0));
    ASSERT_NE(library.Find("map/area.glb#Water"), nullptr);
    EXPECT_EQ(library.Find("map/area.glb#Lava"), nullptr);
    EXPECT_EQ(library.Find("map/area.glb#Scenery")->vertices[1], engine::Vec3(9, 0, 0))
        << "a mesh added by hand keeps its place";
    EXPECT_EQ(library.Find("map/gone.glb#Terrain"), nullptr);
    EXPECT_EQ(library.Find("map/gone.glb#Terrain"), nullptr);
    EXPECT_EQ(library.Find("no model in this name"), nullptr);
    EXPECT_EQ(asked, (std::map<std::string, int>{{"map/area.glb", 1}, {"map/gone.glb", 1}}));
}

// Leaving a level lets go of its ground's triangles: a model's meshes that no collider holds are
// forgotten together and the model is asked for again when next named; a model of which one mesh
// is held, and meshes added by hand, stay.
TEST(ModelMeshesTest, AModelsMeshesNoColliderHoldsAreForgottenTogether) {
    std::map<std::string, int> asked;
    physics::MeshLibrary library;
    library.SetModelSource([&asked](std::string_view path) -> std::shared_ptr<const assets::Model> {
        ++asked[std::string(path)];
        auto model = std::make_shared<assets::Model>();
        model->name = std::string(path);
        model->meshes = {Triangle("Terrain", 4.0f), Triangle("Water", 2.0f)};
        return model;
    });
    library.Add("by/hand.glb#Rock", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}});
    std::weak_ptr<const physics::TriangleMesh> left = library.Find("map/left.glb#Terrain");
    const auto held = library.Find("map/held.glb#Water");
    std::weak_ptr<const physics::TriangleMesh> heldTerrain = library.Find("map/held.glb#Terrain");
    std::weak_ptr<const physics::TriangleMesh> rock = library.Find("by/hand.glb#Rock");

    library.DropUnused();
    EXPECT_TRUE(left.expired());
    EXPECT_FALSE(heldTerrain.expired()) << "another mesh of its model is held";
    EXPECT_FALSE(rock.expired());
    EXPECT_EQ(library.Find("map/held.glb#Water"), held);
    ASSERT_NE(library.Find("map/left.glb#Terrain"), nullptr);
    EXPECT_EQ(asked, (std::map<std::string, int>{{"map/left.glb", 2}, {"map/held.glb", 1}}));
}

}  // namespace

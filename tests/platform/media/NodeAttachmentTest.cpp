// An object hung on a placed model's node: it moves under the node as it wakes, keeps its authored
// pose as its pose on the node and so follows what the animations pose; a missing node is one
// error line and the object stays where it was authored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneData.h"
#include "platform/media/Animator.h"
#include "tests/platform/media/ModelClipsFixture.h"

namespace {

using media_testing::ExpectNear;

class NodeAttachmentTest : public media_testing::ModelClipsFixture {
  protected:
    // The rig placed on "Wolf" at (10, 0, 0), walking, with "Bell" hung half a metre up on `node`.
    void Load(const std::string& node) {
        std::vector<std::string> problems;
        auto scene = engine::SceneData::FromText(
            R"({"objects": [{"name": "Wolf", "model": "rig/rig.gltf", "position": [10, 0, 0], "components": [
                  {"type": "Animator", "fields": {"controller": "rig"}}], "children": [
                {"name": "Bell", "position": [0, 0.5, 0], "components": [
                  {"type": "NodeAttachment", "fields": {"model": "Wolf", "node": ")" +
                node + R"("}}]}]}]})",
            "Level.json", problems);
        ASSERT_TRUE(scene.has_value());
        engine.SetBuildList(
            {{"Level", [&](engine::Engine& e) {
                  scene->Instantiate(e, engine::SceneContext{registry, folder.Path()}, problems);
              }}});
        engine.LoadScene(0);
        engine.Step(media_testing::kFrame);
        EXPECT_EQ(problems, std::vector<std::string>{});
        engine.Find("Wolf")->GetComponent<media::Animator>()->Play("Walk");
    }

    // The attachment's complaints: the rig's controller names a clip the rig lacks, which the
    // animator reports on its own.
    std::vector<std::string> AttachmentErrors() const {
        std::vector<std::string> lines = Errors();
        std::erase_if(lines, [](const std::string& line) { return !line.starts_with("NodeAttachment"); });
        return lines;
    }
};

TEST_F(NodeAttachmentTest, TheObjectHangsOnTheNodeAndFollowsItsPose) {
    Load("Hips");
    engine::GameObject* bell = engine.FindIncludingInactive("Wolf/Rig/Hips/Bell");
    ASSERT_NE(bell, nullptr) << "under the model's node";
    ExpectNear(bell->transform().localPosition, {0, 0.5f, 0});
    // Walk carries the hips from (0, 1, 0) to (-2, 1, 0) in glTF's mirror in half a second.
    Frames(15);
    const float x = bell->transform().position().x - 10.0f;
    EXPECT_LT(x, -0.5f);
    ExpectNear(bell->transform().position(),
               engine.Find("Wolf/Rig/Hips")->transform().position() + engine::Vec3(0, 0.5f, 0));
    EXPECT_EQ(AttachmentErrors(), std::vector<std::string>{});
}

TEST_F(NodeAttachmentTest, AMissingNodeIsAnErrorAndTheObjectStaysWhereItWasAuthored) {
    Load("Paw");
    engine::GameObject* bell = engine.Find("Wolf/Bell");
    ASSERT_NE(bell, nullptr);
    ExpectNear(bell->transform().position(), {10, 0.5f, 0});
    EXPECT_EQ(AttachmentErrors(),
              std::vector<std::string>{"NodeAttachment on 'Wolf/Bell': no node 'Paw' under 'Wolf'"});
}

}  // namespace

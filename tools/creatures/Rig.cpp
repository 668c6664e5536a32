/*
 * Joints are collected first, then written into a model as nodes and a skin, and finally animated
 * by clips that address those nodes. AddTo must run before Attach and MakeClip, because it sets
 * the first node index that NodeOf counts from. MakeClip samples a pose callback at even times,
 * can lift each pose using Lowest, and turns the poses into channels per joint. AddTo, Lowest and
 * MakeClip all derive a joint's rest offset as its position minus its parent's, and the three must
 * agree.
 */
#include "tools/creatures/Rig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace creatures {

// The new turn multiplies from the left, so it acts about the unrotated axes, not the joint's
// already turned ones. With x = 90 and y = 90 in one call, +y goes to +z and then to +x.
// Normalising stops rounding errors from building up over repeated turns.
void Pose::Turn(int joint, engine::Vec3 degrees) {
    const engine::Quat x = glm::angleAxis(glm::radians(degrees.x), engine::Vec3(1, 0, 0));
    const engine::Quat y = glm::angleAxis(glm::radians(degrees.y), engine::Vec3(0, 1, 0));
    const engine::Quat z = glm::angleAxis(glm::radians(degrees.z), engine::Vec3(0, 0, 1));
    auto& rotation = rotations_[static_cast<size_t>(joint)];
    rotation = glm::normalize(z * y * x * rotation);
}

// The returned index is what later calls take as `joint` or `parent`. A parent must already have
// been added, since AddTo and Lowest walk the list once from front to back; a negative parent
// makes a top joint.
int Rig::AddJoint(const std::string& name, int parent, engine::Vec3 position) {
    joints_.push_back({name, parent, position});
    return static_cast<int>(joints_.size()) - 1;
}

// Returns the first match, or -1 when there is none. Position and the Pose methods use their
// argument as an array index, so -1 must not reach them.
int Rig::Find(const std::string& name) const {
    for (size_t j = 0; j < joints_.size(); ++j)
        if (joints_[j].name == name) return static_cast<int>(j);
    return -1;
}

// Nodes are appended as root, mesh node, then joints in order, which is what makes NodeOf a plain
// addition. In a model that already has 10 nodes the root is 10, the mesh node 11 and joint 3 is
// node 15.
int Rig::AddTo(assets::Model& model, const std::string& rootName, int mesh) {
    const int root = static_cast<int>(model.nodes.size());
    model.nodes.push_back({rootName, -1, {}, {}, -1, -1});
    const int body = root + 1;
    model.nodes.push_back({model.meshes[static_cast<size_t>(mesh)].name,
                           root,
                           {},
                           {},
                           mesh,
                           static_cast<int>(model.skins.size())});
    model.nodes[static_cast<size_t>(root)].children.push_back(body);
    // Must be set before the loop, which already calls NodeOf to find parents.
    firstNode_ = body + 1;
    assets::Skin skin;
    skin.name = rootName;
    for (size_t j = 0; j < joints_.size(); ++j) {
        const Joint& joint = joints_[j];
        const int node = firstNode_ + static_cast<int>(j);
        const int parent = joint.parent < 0 ? root : NodeOf(joint.parent);
        const engine::Vec3 origin = joint.parent < 0 ? engine::Vec3(0.0f) : Position(joint.parent);
        assets::ModelNode entry{joint.name, parent, {}, {}, -1, -1};
        entry.pose.translation = joint.position - origin;
        model.nodes.push_back(entry);
        model.nodes[static_cast<size_t>(parent)].children.push_back(node);
        skin.joints.push_back(node);
        // Joints rest unrotated, so undoing the rest pose takes only a translation back by the
        // joint's position.
        skin.inverseBindMatrices.push_back(glm::translate(engine::Mat4(1.0f), -joint.position));
    }
    model.skins.push_back(skin);
    return root;
}

// The new node is not added to the skin, so it follows the joint without moving any vertices.
// `model` must be the one AddTo last filled, or NodeOf points at the wrong node.
void Rig::Attach(assets::Model& model, const std::string& name, int joint, engine::Vec3 position) const {
    const int node = static_cast<int>(model.nodes.size());
    assets::ModelNode entry{name, NodeOf(joint), {}, {}, -1, -1};
    entry.pose.translation = position - Position(joint);
    model.nodes.push_back(entry);
    model.nodes[static_cast<size_t>(NodeOf(joint))].children.push_back(node);
}

// Skins every vertex on the CPU and keeps the smallest y. The mesh must have been built skinned,
// as joints and weights are read for each vertex. A mesh without vertices returns the largest
// float, which MakeClip takes as needing no lift.
float Rig::Lowest(const Pose& pose, const render::Mesh& mesh) const {
    std::vector<engine::Mat4> skinning(joints_.size());
    std::vector<engine::Mat4> world(joints_.size());
    for (size_t j = 0; j < joints_.size(); ++j) {
        const Joint& joint = joints_[j];
        const int index = static_cast<int>(j);
        const engine::Vec3 rest = joint.parent < 0 ? joint.position : joint.position - Position(joint.parent);
        const engine::Mat4 local = glm::translate(engine::Mat4(1.0f), rest + pose.ShiftOf(index)) *
                                   glm::mat4_cast(pose.Rotation(index));
        // Parents are added before their children.
        world[j] = joint.parent < 0 ? local : world[static_cast<size_t>(joint.parent)] * local;
        // Moves a vertex into the joint's space before posing it. In the rest pose the two
        // translations cancel and the mesh stays where it was built.
        skinning[j] = world[j] * glm::translate(engine::Mat4(1.0f), -joint.position);
    }
    float lowest = std::numeric_limits<float>::max();
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        engine::Mat4 matrix(0.0f);
        for (int k = 0; k < 4; ++k)
            matrix += skinning[mesh.joints[v][static_cast<size_t>(k)]] * mesh.weights[v][k];
        lowest = std::min(lowest, (matrix * engine::Vec4(mesh.positions[v], 1.0f)).y);
    }
    return lowest;
}

assets::AnimationClip Rig::MakeClip(const std::string& name, float length, int keysPerSecond, bool loop,
                                    const std::function<void(float, Pose&)>& pose,
                                    const render::Mesh* ground) const {
    // Counts both ends: 1.5 seconds at 10 keys per second gives 16 keys. The minimum of two keeps
    // the division by `keys - 1` valid for very short clips.
    const int keys =
        std::max(2, static_cast<int>(std::lround(length * static_cast<float>(keysPerSecond))) + 1);
    std::vector<float> times;
    std::vector<Pose> poses;
    for (int k = 0; k < keys; ++k) {
        const float time = length * static_cast<float>(k) / static_cast<float>(keys - 1);
        times.push_back(time);
        poses.emplace_back(joints_.size());
        pose(loop && k == keys - 1 ? 0.0f : time, poses.back());
        if (ground != nullptr) {
            const float lowest = Lowest(poses.back(), *ground);
            // A lowest point of -0.03 shifts joint 0 up by 0.03; a pose above the ground is not
            // pulled down. The lift reaches the whole mesh only if the other joints descend from
            // joint 0.
            if (lowest < 0.0f) poses.back().Shift(0, {0.0f, -lowest, 0.0f});
        }
    }
    assets::AnimationClip clip;
    clip.name = name;
    clip.length = length;
    for (size_t j = 0; j < joints_.size(); ++j) {
        const int joint = static_cast<int>(j);
        bool turns = false, moves = false;
        for (const Pose& p : poses) {
            // w is the cosine of half the angle, and both 1 and -1 mean no rotation. The tolerance
            // treats turns below about 0.16 degrees as rest, and a joint that stays there in every
            // key gets no rotation channel.
            turns = turns || std::abs(std::abs(p.Rotation(joint).w) - 1.0f) > 1e-6f;
            moves = moves || glm::length(p.ShiftOf(joint)) > 1e-6f;
        }
        if (turns) {
            assets::AnimationChannel channel{NodeOf(joint),
                                             assets::AnimationPath::Rotation,
                                             assets::Interpolation::Linear,
                                             times,
                                             {},
                                             0.0f,
                                             {}};
            engine::Quat previous(1, 0, 0, 0);
            for (const Pose& p : poses) {
                engine::Quat q = p.Rotation(joint);
                // q and -q are the same rotation, but blending between opposite signs would swing
                // the long way round. Each key is compared with the one before it, after any flip.
                if (glm::dot(q, previous) < 0.0f) q = -q;  // the short way between keys
                previous = q;
                channel.values.emplace_back(q.x, q.y, q.z, q.w);
            }
            clip.channels.push_back(channel);
        }
        if (moves) {
            assets::AnimationChannel channel{NodeOf(joint),
                                             assets::AnimationPath::Translation,
                                             assets::Interpolation::Linear,
                                             times,
                                             {},
                                             0.0f,
                                             {}};
            const engine::Vec3 rest = joints_[j].parent < 0
                                          ? joints_[j].position
                                          : joints_[j].position - Position(joints_[j].parent);
            // The channel stores the full offset from the parent, not just the shift, so the rest
            // offset is added back; without it the joint would collapse onto its parent.
            for (const Pose& p : poses)
                channel.values.emplace_back(rest + p.ShiftOf(joint), 0.0f);
            clip.channels.push_back(channel);
        }
    }
    return clip;
}

}  // namespace creatures

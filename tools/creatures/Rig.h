#pragma once
// A creature's skeleton and its clips. Joints rest unrotated, placed by their position in the
// model's space, so a clip's rotation of a joint turns it about the model's own axes: x pitches
// (positive swings a hanging limb's end backward), y yaws, z rolls.
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/Model.h"

namespace creatures {

// A pose: per joint, a rotation from rest and a shift of its rest position.
class Pose {
  public:
    explicit Pose(size_t joints)
        : rotations_(joints, engine::Quat(1, 0, 0, 0)), shifts_(joints, engine::Vec3(0.0f)) {}
    // Turns `joint` by Euler angles in degrees, applied x, then y, then z, after what it had.
    void Turn(int joint, engine::Vec3 degrees);
    void Shift(int joint, engine::Vec3 offset) { shifts_[static_cast<size_t>(joint)] += offset; }
    const engine::Quat& Rotation(int joint) const { return rotations_[static_cast<size_t>(joint)]; }
    const engine::Vec3& ShiftOf(int joint) const { return shifts_[static_cast<size_t>(joint)]; }

  private:
    std::vector<engine::Quat> rotations_;
    std::vector<engine::Vec3> shifts_;
};

class Rig {
  public:
    int AddJoint(const std::string& name, int parent, engine::Vec3 position);
    int Find(const std::string& name) const;
    engine::Vec3 Position(int joint) const { return joints_[static_cast<size_t>(joint)].position; }
    size_t size() const { return joints_.size(); }

    // Adds a root node `rootName` holding the skinned mesh node and the joints, and the skin, to
    // `model` (whose mesh `mesh` is skinned to these joints). Returns the root's node index.
    int AddTo(assets::Model& model, const std::string& rootName, int mesh);
    // Index of the node made for `joint` by AddTo.
    int NodeOf(int joint) const { return firstNode_ + joint; }
    // A plain node under `joint`, at `position` in the model's space at rest (a socket, a muzzle).
    void Attach(assets::Model& model, const std::string& name, int joint, engine::Vec3 position) const;

    // A clip keyed `keysPerSecond` times over `length` seconds from `pose(time, pose)`. A looping
    // clip's last key repeats its first exactly, so it wraps without a jump. Given the skinned mesh
    // as `ground`, every key whose pose would push the mesh below y = 0 is lifted by the root until
    // it rests on it.
    assets::AnimationClip MakeClip(const std::string& name, float length, int keysPerSecond, bool loop,
                                   const std::function<void(float, Pose&)>& pose,
                                   const render::Mesh* ground = nullptr) const;
    // The lowest y of `mesh`, skinned to these joints, in `pose`.
    float Lowest(const Pose& pose, const render::Mesh& mesh) const;

  private:
    struct Joint {
        std::string name;
        int parent;
        engine::Vec3 position;
    };
    std::vector<Joint> joints_;
    int firstNode_ = -1;
};

}  // namespace creatures

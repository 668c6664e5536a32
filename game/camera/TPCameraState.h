#pragma once
// How the third-person camera follows its character: a named state of distances, a shoulder
// offset, a pivot height, angle limits, smoothing and a mode, and the camera points of a
// fixed-point state. States are authored in a list asset (TPCameraListData) and in scenes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/FieldValue.h"
#include "platform/engine/Math.h"

namespace game {

enum class TPCameraMode : int32_t {
    FreeDirectional = 0,  // the look input turns the camera within the state's limits
    FixedAngle = 1,       // yaw and pitch come from the state's fixedAngle
    FixedPoint = 2,       // the camera stands at one of the state's look points
};

struct LookPoint {
    std::string pointName;
    engine::Vec3 positionPoint{0.0f};  // world position of the camera at this point
    engine::Vec3 eulerAngle{0.0f};     // world Euler angles of the camera, with freeRotation
    bool freeRotation = false;         // false: the camera looks at the character
};

struct TPCameraState {
    std::string Name;
    float forward = -1.0f;  // weight of the pivot's forward axis in the camera direction
    float right = 0.35f;    // weight of the pivot's right axis: the shoulder offset
    float defaultDistance = 1.5f;
    float maxDistance = 3.0f;
    float minDistance = 0.5f;
    float height = 1.5f;  // of the pivot above the target point
    float smoothFollow = 10.0f;
    float yMinLimit = -40.0f;
    float yMaxLimit = 80.0f;
    float xMinLimit = -360.0f;
    float xMaxLimit = 360.0f;
    float cullingHeight = 1.0f;  // pivot height while the camera is pressed against an obstacle
    float cullingMinDist = 0.1f;
    bool useZoom = false;
    engine::Vec2 fixedAngle{0.0f};  // x: yaw, y: pitch, in degrees
    std::vector<LookPoint> lookPoints;
    TPCameraMode cameraMode = TPCameraMode::FreeDirectional;

    TPCameraState() = default;
    explicit TPCameraState(std::string name) : Name(std::move(name)) {}
};

}  // namespace game

namespace engine {

template <>
struct FieldTraits<game::LookPoint> {
    static constexpr std::string_view kKind = "look point";
    static std::optional<std::string> Read(const FieldSource& s, game::LookPoint& out);
};

template <>
struct FieldTraits<game::TPCameraState> {
    static constexpr std::string_view kKind = "camera state";
    static std::optional<std::string> Read(const FieldSource& s, game::TPCameraState& out);
};

}  // namespace engine

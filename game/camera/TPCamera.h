#pragma once
// The level's third-person camera: follows the character from behind and beside in a named state
// (TPCameraState), blended step by step toward the state last selected, pulled in ahead of
// obstacles, turned by the look input; or stands at a fixed camera point. Everything moves in
// physics steps; look and zoom input arrive once a frame from the character's input handling.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/camera/TPCameraListData.h"
#include "game/camera/TPCameraState.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/kits/character/CharacterCamera.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Ray.h"

namespace render {
class Camera;
}

namespace game {

// The character controller finds it on the main camera's object as its CharacterCamera.
class TPCamera final : public engine::Component, public kits::character::CharacterCamera {
    POUNCE_COMPONENT(TPCamera)

  public:
    // The corners of the near clipping plane for one camera position, in this order.
    struct ClipPlanePoints {
        engine::Vec3 UpperLeft{0.0f};
        engine::Vec3 UpperRight{0.0f};
        engine::Vec3 LowerLeft{0.0f};
        engine::Vec3 LowerRight{0.0f};
    };

    // Authored.
    engine::Ref<engine::GameObject> target;  // the character to follow
    float xMouseSensitivity = 3.0f;
    float yMouseSensitivity = 3.0f;
    float smoothBetweenState = 0.05f;  // blend per physics step between states
    float smoothCameraRotation = 12.0f;
    float scrollSpeed = 10.0f;
    engine::Ref<engine::GameObject> lockTarget;  // turned to instead of the usual look point
    physics::LayerMask cullingLayer = physics::LayerMask::Everything();
    float clipPlaneMargin = 0.0f;  // relative enlargement of the near plane for obstacle tests
    bool showGizmos = false;
    int indexList = 0;
    int indexLookPoint = 0;
    float offSetPlayerPivot = 0.0f;
    std::string currentStateName;
    TPCameraState currentState{"Null"};  // the working copy
    std::shared_ptr<const TPCameraListData> CameraStateList;
    engine::Ref<engine::GameObject> GorillaPlayer;  // turned while it stands
    engine::Ref<engine::GameObject> Guns;           // aimed by the pitch

    // Run-time state.
    const TPCameraState* lerpState = nullptr;      // the selected state, in CameraStateList
    engine::Ref<engine::GameObject> targetLookAt;  // the hidden pivot object
    engine::Ref<engine::GameObject> currentTarget;
    engine::Vec3 currentTargetPos{0.0f};
    engine::Vec3 cPos{0.0f};
    engine::Vec3 oldTargetPos{0.0f};
    float distance = 5.0f;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float targetHeight = 0.0f;
    float currentZoom = 0.0f;
    float desiredDistance = 0.0f;
    float oldDistance = 0.0f;
    bool useSmooth = false;

    // The shared camera: the stored one, else the first found in the loaded scenes.
    static TPCamera* instance();

    void Init();
    void SetTarget(engine::Transform* newTarget) override;
    void ChangeState(std::string_view stateName, bool hasSmooth) override;
    void ChangeState(std::string_view stateName, std::string_view pointName, bool hasSmooth) override;
    void ChangePoint(std::string_view pointName);
    render::Ray ScreenPointToRay(const engine::Vec2& point) const;
    void RotateCamera(float x, float y) override;
    void Zoom(float scroolValue) override;
    bool isValidFixedPoint() const;

    static void CopyState(TPCameraState& to, const TPCameraState& from);
    static void Slerp(TPCameraState& to, const TPCameraState& from, float time);
    static float ClampAngle(float angle, float min, float max);
    // How far the pivot stays up while the camera is pressed against an obstacle: 0 puts it at
    // cullingHeight, 1 at the full height.
    static float CullingHeightFactor(float distance, float cullingMinDist);
    static ClipPlanePoints NearClipPlanePoints(const render::Camera& camera, const engine::Vec3& pos,
                                               float clipPlaneMargin);
    // Four rays from `from` toward the lower-left, lower-right, upper-left and upper-right corners
    // of `to`; desiredDistance becomes the first ray's hit distance, or a later ray's when shorter.
    bool CullingRayCast(const engine::Vec3& from, const ClipPlanePoints& to, float distance,
                        physics::LayerMask cullingLayer);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void SelectState(int index, bool hasSmooth);
    void SelectLookPoint(std::string_view pointName);
    void BlendState();
    void CameraMovement(float dt);
    void CameraFixed(float dt);
    void DrawRays(const engine::Vec3& from, const ClipPlanePoints& to) const;
    void HideCharacter(bool hidden);

    engine::Ref<render::Camera> camera_;
    std::shared_ptr<const TPCameraListData> selectedList_;
    static inline TPCamera* instance_ = nullptr;
    bool characterHidden_ = false;  // the camera is inside the character, whose renderers are off
};

}  // namespace game

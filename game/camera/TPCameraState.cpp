/*
 * Reads look points and camera states from authored data by matching field names to struct
 * members. Both readers return nothing on success and an error text otherwise. The look point
 * reader fills the caller's value directly, while the state reader works on a local copy and hands
 * it over only once the mode has been checked.
 */
#include "game/camera/TPCameraState.h"

namespace engine {

std::optional<std::string> FieldTraits<game::LookPoint>::Read(const FieldSource& s, game::LookPoint& out) {
    using game::LookPoint;
    return ReadRecord<LookPoint>(
        s, out,
        {Member("pointName", &LookPoint::pointName), Member("positionPoint", &LookPoint::positionPoint),
         Member("eulerAngle", &LookPoint::eulerAngle), Member("freeRotation", &LookPoint::freeRotation)});
}

std::optional<std::string> FieldTraits<game::TPCameraState>::Read(const FieldSource& s,
                                                                  game::TPCameraState& out) {
    using game::TPCameraState;
    // A state starts from the defaults of a state made by name; what is authored replaces them.
    TPCameraState state;
    auto error = ReadRecord<TPCameraState>(
        s, state,
        {Member("Name", &TPCameraState::Name), Member("forward", &TPCameraState::forward),
         Member("right", &TPCameraState::right), Member("defaultDistance", &TPCameraState::defaultDistance),
         Member("maxDistance", &TPCameraState::maxDistance),
         Member("minDistance", &TPCameraState::minDistance), Member("height", &TPCameraState::height),
         Member("smoothFollow", &TPCameraState::smoothFollow), Member("yMinLimit", &TPCameraState::yMinLimit),
         Member("yMaxLimit", &TPCameraState::yMaxLimit), Member("xMinLimit", &TPCameraState::xMinLimit),
         Member("xMaxLimit", &TPCameraState::xMaxLimit),
         Member("cullingHeight", &TPCameraState::cullingHeight),
         Member("cullingMinDist", &TPCameraState::cullingMinDist), Member("useZoom", &TPCameraState::useZoom),
         Member("fixedAngle", &TPCameraState::fixedAngle), Member("lookPoints", &TPCameraState::lookPoints),
         Member("cameraMode", &TPCameraState::cameraMode)});
    if (error) return error;
    // The enum is backed by an int32_t and can hold numbers that name no mode, so the range is
    // checked here: 0 to 2 pass, -1 and 3 are refused.
    if (state.cameraMode < game::TPCameraMode::FreeDirectional ||
        state.cameraMode > game::TPCameraMode::FixedPoint)
        return "'cameraMode': expected 0 (FreeDirectional), 1 (FixedAngle) or 2 (FixedPoint)";
    // Reached only when every check has passed; a refused state leaves the caller's value as it
    // was.
    out = std::move(state);
    return std::nullopt;
}

}  // namespace engine

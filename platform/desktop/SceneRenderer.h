#pragma once
// Draws the scene through the main camera with OpenGL 3.3 core, forward: a shadow map from the
// one directional light (its size from render::QualitySettings, a box around the view out to
// 60 m), a sky (the horizon's fog colour up to a deeper blue), then every mesh in view, lit by the
// light with a soft wrap and the ambient colour, fogged by distance (render::RenderSettings), and
// at quality 3 into a picture whose edges are smoothed on the way to the window. The UI drawn behind the
// scene (canvases of render mode 1) goes between Begin and Finish, over the sky and under the
// meshes. Needs the window's GL context current from construction to destruction.
//
// The sky is drawn after the meshes, behind them by depth, so that only the pixels they leave
// open are shaded; a backdrop has it drawn first instead (DrawSkyUnderBackdrop), as the backdrop
// covers the sky and leaves no depth.
#include <array>
#include <cstddef>
#include <memory>

#include "platform/desktop/MeshCache.h"
#include "platform/desktop/SceneDrawList.h"
#include "platform/desktop/TextureCache.h"
#include "platform/engine/Engine.h"

namespace desktop {

class GlProgram;

struct RenderStats {
    int drawCalls = 0;        // every draw call of the frame, the sky's and the shadow map's too
    int shadowDrawCalls = 0;  // of them, the shadow map's
    // The still casters' depth came from an earlier frame: only the moving ones were drawn.
    bool stillShadowsKept = false;
    std::size_t renderersDrawn = 0;
    std::size_t renderersCulled = 0;
    bool smoothedEdges = false;  // the picture's edges were smoothed after drawing
};

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Opens the frame's picture, `width` x `height` pixels: without a camera it is cleared to the
    // window's backdrop; with one the shadow map is drawn and the picture cleared to the sky.
    void Begin(const engine::Engine& engine, int width, int height);
    // Before a backdrop is drawn between Begin and Finish: the sky, which it is to cover.
    void DrawSkyUnderBackdrop();
    // The meshes, the sky if not yet drawn, then render::DebugLines over them when shown, into
    // the window's back buffer.
    void Finish();

    void ShowDebugLines(bool shown) { debugLines_ = shown; }
    const RenderStats& stats() const { return stats_; }

  private:
    struct Surface;
    struct State;  // the GL objects and what this frame draws with

    void DrawShadowMap();
    void DrawSky(bool behindMeshes);
    // The opaque batches, or the see-through ones blended over what is drawn.
    void DrawMeshes(const std::vector<SceneDrawList::Batch>& batches, bool seeThrough);
    // The programs a pass draws its batches with, by what a batch needs (a sum of these bits).
    static constexpr std::size_t kSkinned = 1, kTextured = 2, kNormalMapped = 4, kVariants = 8;
    using Surfaces = std::array<const Surface*, kVariants>;
    Surfaces LitSurfaces() const;
    Surfaces DepthSurfaces() const;
    void DrawBatches(const std::vector<SceneDrawList::Batch>& batches, const Surfaces& surfaces, bool shaded);
    void DrawLines();
    // The picture into the window's back buffer, its edges smoothed.
    void SmoothEdges();
    void UploadInstances();

    std::array<std::unique_ptr<Surface>, kVariants> lit_;
    std::unique_ptr<Surface> depth_;
    std::unique_ptr<Surface> depthSkinned_;
    std::unique_ptr<GlProgram> sky_;
    std::unique_ptr<GlProgram> lines_;
    std::unique_ptr<GlProgram> smooth_;
    std::unique_ptr<State> state_;
    MeshCache meshes_;
    TextureCache textures_;
    SceneDrawList drawList_;
    RenderStats stats_;
    bool debugLines_ = false;
};

}  // namespace desktop

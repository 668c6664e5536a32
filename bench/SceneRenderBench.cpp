// The window's scene renderer on a level's worth of props: 500 crates and 100 trees (a trunk and
// a crown each) instanced, a few big meshes, a floor, one shadowing light, fog, at 1280x720, the
// camera turning slowly so culling changes every frame and the shadow box at each of its steps.
// Per quality level it reports the median and 99th percentile of the time until the renderer's GL
// calls return (on llvmpipe they wait for the shadow map and the picture to be rasterised before
// reading them) and of the whole frame (until the GL driver is done with it), with the draw calls
// of a frame. Needs a display: run it under `xvfb-run -a -s "-screen 0 1280x720x24"`; without one
// it reports why and measures nothing. The draw list alone, the CPU's share of a frame, is timed
// without a display.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/SceneDrawList.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/ShadowBox.h"
#include "platform/desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

using engine::Vec3;
using engine::Vec4;

constexpr int kFrames = 240;

std::shared_ptr<render::Material> Coloured(Vec4 colour) {
    auto material = std::make_shared<render::Material>();
    material->color = colour;
    return material;
}

void Place(engine::Engine& engine, const std::shared_ptr<const render::Mesh>& mesh,
           const std::shared_ptr<render::Material>& material, Vec3 position, Vec3 scale) {
    auto& object = engine.CreateGameObject(mesh->name);
    object.transform().localPosition = position;
    object.transform().localScale = scale;
    auto& renderer = object.AddComponent<render::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.SetMaterial(material);
}

// Props scattered over 120 m x 120 m by a fixed sequence, so every run draws the same level.
render::Camera& BuildLevel(engine::Engine& engine) {
    const auto share = [](render::Mesh mesh) {
        return std::make_shared<const render::Mesh>(std::move(mesh));
    };
    const auto floor = share(render::Primitives::Plane(400.0f));
    const auto crate = share(render::Primitives::Cube(1.0f));
    const auto trunk = share(render::Primitives::Cylinder(0.25f, 3.0f, 12));
    const auto crown = share(render::Primitives::Sphere(1.5f, 16, 12));
    const auto boulder = share(render::Primitives::Sphere(1.0f, 128, 64));
    Place(engine, floor, Coloured({0.45f, 0.55f, 0.3f, 1}), {0, 0, 0}, Vec3(1));
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 120.0f - 60.0f;
    };
    const auto wood = Coloured({0.6f, 0.4f, 0.2f, 1});
    for (int i = 0; i < 500; ++i)
        Place(engine, crate, wood, {next(), 0.5f, next()}, Vec3(1));
    const auto bark = Coloured({0.35f, 0.25f, 0.15f, 1});
    const auto leaves = Coloured({0.2f, 0.5f, 0.2f, 1});
    for (int i = 0; i < 100; ++i) {
        const Vec3 at(next(), 0.0f, next());
        Place(engine, trunk, bark, at + Vec3(0, 1.5f, 0), Vec3(1));
        Place(engine, crown, leaves, at + Vec3(0, 3.5f, 0), Vec3(1));
    }
    const auto rock = Coloured({0.5f, 0.5f, 0.52f, 1});
    for (int i = 0; i < 4; ++i)
        Place(engine, boulder, rock, {next(), 2.0f, next()}, Vec3(6.0f, 4.0f, 5.0f));
    auto& sun = engine.CreateGameObject("Sun");
    sun.transform().SetLocalEulerAngles({50, 30, 0});
    sun.AddComponent<render::Light>();
    auto& eye = engine.CreateGameObject("Camera");
    eye.transform().localPosition = {0, 6, 0};
    return eye.AddComponent<render::Camera>();
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_SceneFrame(benchmark::State& state) {
    services::StdLogSink log;
    services::ServiceSet set{&log};
    const services::ScopedServices scope(set);
    std::string error;
    auto window = desktop::Window::Open("Pounce bench", error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    render::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    const desktop::WindowSize size = window->drawableSize();
    {
        desktop::SceneRenderer renderer;
        engine::Engine engine;
        render::Camera& camera = BuildLevel(engine);
        std::vector<double> own;
        std::vector<double> whole;
        int frame = 0;
        for (auto _ : state) {
            camera.transform().SetLocalEulerAngles({15.0f, static_cast<float>(frame++) * 1.5f, 0.0f});
            const auto start = std::chrono::steady_clock::now();
            renderer.Begin(engine, size.width, size.height);
            renderer.Finish();
            const auto issued = std::chrono::steady_clock::now();
            glFinish();
            const auto done = std::chrono::steady_clock::now();
            window->Present();
            own.push_back(std::chrono::duration<double, std::milli>(issued - start).count());
            whole.push_back(std::chrono::duration<double, std::milli>(done - start).count());
        }
        state.counters["calls_median_ms"] = Percentile(own, 0.5);
        state.counters["calls_p99_ms"] = Percentile(own, 0.99);
        state.counters["frame_median_ms"] = Percentile(whole, 0.5);
        state.counters["frame_p99_ms"] = Percentile(whole, 0.99);
        state.counters["draw_calls"] = renderer.stats().drawCalls;
        state.counters["shadow_draw_calls"] = renderer.stats().shadowDrawCalls;
        state.counters["renderers_drawn"] = static_cast<double>(renderer.stats().renderersDrawn);
        state.counters["smoothed"] = renderer.stats().smoothedEdges ? 1.0 : 0.0;
    }
    render::QualitySettings::SetQualityLevel(3);
}
BENCHMARK(BM_SceneFrame)->Arg(2)->Arg(3)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// Culling, sorting and gathering the same level's renderers into batches, as every frame does.
void BM_SceneDrawList(benchmark::State& state) {
    services::StdLogSink log;
    services::ServiceSet set{&log};
    const services::ScopedServices scope(set);
    engine::Engine engine;
    render::Camera& camera = BuildLevel(engine);
    const render::Light& sun = *engine.FindObjectOfType<render::Light>();
    desktop::SceneDrawList list;
    int frame = 0;
    for (auto _ : state) {
        camera.transform().SetLocalEulerAngles({15.0f, static_cast<float>(frame++) * 1.5f, 0.0f});
        desktop::SceneView view;
        view.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        view.cameraPosition = camera.transform().position();
        view.drawDistance = render::QualitySettings::drawDistance();
        view.shadowViewProjection =
            desktop::ShadowBox::Fit(desktop::ShadowCamera::Of(camera), sun.direction(),
                                    render::QualitySettings::shadowMapResolution());
        list.Build(engine, view);
        benchmark::DoNotOptimize(list.batches().data());
    }
    state.counters["renderers"] = static_cast<double>(list.renderersDrawn() + list.renderersCulled());
    state.counters["batches"] = static_cast<double>(list.batches().size());
    state.counters["shadow_batches"] =
        static_cast<double>(list.stillShadowBatches().size() + list.movingShadowBatches().size());
}
BENCHMARK(BM_SceneDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

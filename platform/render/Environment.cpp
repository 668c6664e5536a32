/*
 * Describes the component's authored fields to the engine and picks the settings a frame is drawn
 * with. The result is a copy, so changing it alters neither the component nor the shared settings.
 */
#include "platform/render/Environment.h"

namespace render {

const engine::ComponentType& Environment::StaticType() {
    static const auto type = engine::TypeBuilder<Environment>("Environment")
                                 .Field("ambientLight", &Environment::ambientLight)
                                 .Field("fog", &Environment::fog)
                                 .Field("fogColor", &Environment::fogColor)
                                 .Field("fogStartDistance", &Environment::fogStartDistance)
                                 .Field("fogEndDistance", &Environment::fogEndDistance)
                                 .Build();
    return type;
}

RenderSettings Environment::Of(const engine::Engine& engine) {
    // Disabled environments are passed over, so the search goes on to the next one.
    for (const Environment* environment : engine.FindObjectsOfType<Environment>())
        if (environment->enabled()) return environment->settings();
    // Reached when there is no environment or none is enabled.
    return RenderSettings::current;
}

}  // namespace render

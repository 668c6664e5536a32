/*
 * Draws a frame of the 3D scene with OpenGL in two halves, Begin and then Finish, which share the
 * per-frame values kept in State. Begin reads the camera, light and environment, has the draw list
 * sort the scene into batches, uploads their model matrices, brings the shadow map up to date and
 * clears the target. Finish draws the opaque batches, the sky, the see-through batches and the
 * debug lines, smooths the picture into the window when that is on, and resets GL for the UI.
 * DrawSkyUnderBackdrop may come between the two, to put the sky down early. The shadow pass and
 * the lit passes go through the same DrawBatches, told apart by the table of programs they hand
 * it.
 */
#define GL_GLEXT_PROTOTYPES
#include "platform/desktop/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/ShadowBox.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Services.h"

namespace desktop {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// The window's backdrop where no camera draws (the menu's screens).
constexpr Vec4 kBackdrop{0.08f, 0.09f, 0.11f, 1.0f};
// How much deeper the zenith is than the camera's sky colour.
constexpr Vec3 kZenithTint{0.55f, 0.72f, 1.0f};
// Unit 0 is the colour texture's. The repeating sampler object is bound to units 0 and 2 but not
// to this one, since a sampler object overrides a texture's own parameters and the shadow map
// needs its compare mode and clamping.
constexpr GLuint kShadowUnit = 1;
constexpr GLuint kNormalMapUnit = 2;
// Switches on the joint path of Placing in the lit and the depth programs alike, so a skinned mesh
// casts the shadow of the pose it is drawn in.
constexpr const char* kSkinnedDefine = "#define SKINNED\n";

// What both surface vertex stages share: the streams and where a vertex is placed in the world.
const char* const kPlacing = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in mat4 aModel;
#ifdef NORMAL_MAPPED
layout(location = 10) in vec4 aTangent;
#endif

uniform mat4 uViewProjection;
#ifdef SKINNED
uniform mat4 uJoints[64];
uniform int uJointCount;

mat4 Joint(uint i) { return i < uint(uJointCount) ? uJoints[i] : mat4(1.0); }
#endif

// A skinned mesh is placed by its joints alone (its model matrix is the identity).
mat4 Placing() {
#ifdef SKINNED
    float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
    if (total > 0.0) {
        return (Joint(aJoints.x) * aWeights.x + Joint(aJoints.y) * aWeights.y +
                Joint(aJoints.z) * aWeights.z + Joint(aJoints.w) * aWeights.w) * (1.0 / total);
    }
#endif
    return aModel;
}
)";

// Compiled after kPlacing, which supplies the streams, uViewProjection and Placing. The normal's
// maths by example: with a scale of 2 along x, the normal (1, 1, 0) is divided by (4, 1, 1) to
// (0.25, 1, 0), and the matrix makes it (0.5, 1, 0), the inverse transpose's answer. The 1e-12
// keeps a scale of zero from dividing by zero. The shadow offset runs from 0.25 of uNormalOffset
// where the surface faces the light to 2.25 where the light grazes it or comes from behind.
const char* const kSurfaceVertex = R"(
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
uniform vec3 uToLight;

uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;

out float vDepth;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow;
#ifdef NORMAL_MAPPED
out vec4 vTangent;
#endif

void main() {
    mat4 model = Placing();
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation times a scale, without inverting: divide by the scale
    // twice, as the model matrix multiplies by it once.
    vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                       dot(model[2].xyz, model[2].xyz));
    vec3 normal = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-12))));
    // How far in front of the camera, for the fog: unlike the distance to the camera, it is
    // linear across a triangle, so one number a vertex carries it (and no root a pixel).
    vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
    vNormal = normal;
#ifdef NORMAL_MAPPED
    // A mirroring placing turns the bitangent the other way round from cross(normal, tangent).
    float mirrored = dot(cross(model[0].xyz, model[1].xyz), model[2].xyz) < 0.0 ? -1.0 : 1.0;
    vTangent = vec4(normalize(mat3(model) * aTangent.xyz), aTangent.w * mirrored);
#endif
    vUv = aUv;
    vColor = aColor;
    // Moved out along the normal, so a surface does not shadow itself: most where the light
    // grazes it, least where it faces the light, whose shadows would otherwise lift off their
    // casters' feet.
    float offset = uNormalOffset * (0.25 + 2.0 * (1.0 - clamp(dot(normal, uToLight), 0.0, 1.0)));
    // The light's box is orthographic: no division by w.
    vShadow = (uShadowMatrix * vec4(world.xyz + normal * offset, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";

// Here uViewProjection holds the light's matrix. Placing is the same function the lit programs
// use, so the depth matches the shape that is shaded later.
const char* const kDepthVertex = R"(
void main() { gl_Position = uViewProjection * (Placing() * vec4(aPosition, 1.0)); }
)";

// The sRGB curve both ways, by polynomials within a few thousandths of it: pow() costs far more
// on a CPU rasteriser, and this runs for every pixel.
const char* const kColourSpace = R"(
vec3 Linear(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }
vec3 Encoded(vec3 c) {
    vec3 s1 = sqrt(max(c, vec3(0.0)));
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
}
)";

// Works in linear light from the base colour to the fog and encodes once at the end. The wrap of
// 0.3 gives a diffuse of 0 at a cosine of -0.3, about 0.23 at 0 and 1 at 1. With a fog range of 50
// to 200, a depth of 125 keeps half of the surface's colour; the floor of 1e-3 covers a range
// whose ends are equal. A point outside the shadow map's square or beyond its far end counts as
// lit.
const char* const kSurfaceFragment = R"(
in float vDepth;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;
#ifdef NORMAL_MAPPED
in vec4 vTangent;
uniform sampler2D uNormalMap;
#endif

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uShadowed;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform bool uSoftShadows;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform bool uFogged;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

out vec4 oColor;

float Compare(vec3 at, vec2 offset) {
    return texture(uShadowMap, vec3(at.xy + offset * uShadowTexel, at.z - 0.0005));
}

// Each comparison is the map's own 2x2 bilinear filter. One alone softens an edge over a texel;
// four half a texel apart make a 3x3 tent, for the finer map of the higher quality, whose texels
// are small enough for the softer edge to hide their steps.
float Lit(vec3 at) {
    if (!uShadowed || at.x <= 0.0 || at.x >= 1.0 || at.y <= 0.0 || at.y >= 1.0 || at.z >= 1.0) return 1.0;
    if (!uSoftShadows) return Compare(at, vec2(0.0));
    return (Compare(at, vec2(-0.5, -0.5)) + Compare(at, vec2(0.5, -0.5)) + Compare(at, vec2(-0.5, 0.5)) +
            Compare(at, vec2(0.5, 0.5))) * 0.25;
}

void main() {
    vec4 base = uColor * vColor;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    base *= vec4(Linear(texel.rgb), texel.a);
#endif
    vec3 normal = normalize(vNormal);
#ifdef NORMAL_MAPPED
    // The map's normal in the frame of the tangent (+u), the bitangent (+v) and the normal, each
    // channel 0..1 for -1..1, stored as it is (no sRGB).
    vec3 tangent = normalize(vTangent.xyz - normal * dot(normal, vTangent.xyz));
    vec3 bitangent = cross(normal, tangent) * vTangent.w;
    vec3 mapped = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
    normal = normalize(tangent * mapped.x + bitangent * mapped.y + normal * mapped.z);
#endif
    // Wrapped Lambert: the light reaches a little past the terminator, for a softer, drawn look.
    const float wrap = 0.3;
    float diffuse = max((dot(normal, uToLight) + wrap) / (1.0 + wrap), 0.0);
    // Only what the light reaches can be shadowed.
    float lit = diffuse > 0.0 ? Lit(vShadow) : 1.0;
    vec3 colour = base.rgb * (uAmbient + uLightColor * diffuse * lit);
    if (uFogged) {
        float clear = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        colour = mix(uFogColor, colour, clear);
    }
    oColor = vec4(Encoded(colour), base.a);
}
)";

// Depth is written by the fixed pipeline, so the fragment stage has nothing to put out.
const char* const kDepthFragment = R"(
void main() {}
)";

// The vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a triangle that
// covers the whole clip square without a vertex buffer. With z equal to w the depth is exactly 1,
// the far plane, which DrawSky's depth test relies on. The matrix holds no camera position, so the
// unprojected point is itself the view direction.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;

void main() {
    // One triangle over the whole picture.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Directions at or below the horizon take the horizon colour. The power of 0.6 brings the zenith
// colour in quickly: at 30 degrees up, where y is 0.5, the mix is already about 0.66.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 oColor;

void main() {
    float up = max(normalize(vDirection).y, 0.0);
    vec3 colour = mix(uHorizon, uZenith, pow(up, 0.6));
    oColor = vec4(Encoded(colour), 1.0);
}
)";

// Smooths the picture's edges where the brightness steps across them: from the four diagonal
// neighbours, the way the edge runs, then the mean of two or four samples along it, whichever
// stays within the neighbours' brightness. Five reads and four more a pixel, far cheaper on a CPU
// rasteriser than shading and keeping four samples a pixel.
const char* const kSmoothVertex = R"(
out vec2 vAt;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vAt = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A step with both nw and ne at 1 and both sw and se at 0 gives along = (-2, 0), a damping of
// 0.0625 and so a scale of 16, and the clamp cuts the result to 8 pixels. The pair of samples then
// lies 1.33 pixels either side of the centre and the outer pair 4 pixels. Where the four
// neighbours are equal, along is zero and every sample falls on the centre, so flat areas stay as
// they were. The 1/128 keeps the division finite in black areas.
const char* const kSmoothFragment = R"(
in vec2 vAt;
uniform sampler2D uPicture;
uniform vec2 uPixel;
out vec4 oColor;

float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    vec3 centre = texture(uPicture, vAt).rgb;
    float nw = Brightness(texture(uPicture, vAt + vec2(-1.0, -1.0) * uPixel).rgb);
    float ne = Brightness(texture(uPicture, vAt + vec2(1.0, -1.0) * uPixel).rgb);
    float sw = Brightness(texture(uPicture, vAt + vec2(-1.0, 1.0) * uPixel).rgb);
    float se = Brightness(texture(uPicture, vAt + vec2(1.0, 1.0) * uPixel).rgb);
    float m = Brightness(centre);
    float least = min(m, min(min(nw, ne), min(sw, se)));
    float most = max(m, max(max(nw, ne), max(sw, se)));
    // Across the step in brightness, turned a quarter: along the edge.
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float damping = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + damping);
    along = clamp(along * scale, vec2(-8.0), vec2(8.0)) * uPixel;
    vec3 two = 0.5 * (texture(uPicture, vAt + along * (1.0 / 3.0 - 0.5)).rgb +
                      texture(uPicture, vAt + along * (2.0 / 3.0 - 0.5)).rgb);
    vec3 four = two * 0.5 + 0.25 * (texture(uPicture, vAt - along * 0.5).rgb +
                                    texture(uPicture, vAt + along * 0.5).rgb);
    float b = Brightness(four);
    oColor = vec4(b < least || b > most ? two : four, 1.0);
}
)";

// The two inputs match the seven floats a vertex that DrawLines writes and the constructor
// describes to linesArray. Positions are already in world space, so there is no model matrix.
const char* const kLinesVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;

void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The colour goes out as authored, with no light added and no encoding, which is why this one is
// built with Source and not with Fragment.
const char* const kLinesFragment = R"(
in vec4 vColor;
out vec4 oColor;

void main() { oColor = vColor; }
)";

// A program's variant is chosen by its defines (SKINNED, TEXTURED) when it is compiled, not by a
// uniform: a CPU rasteriser runs both sides of a branch for every pixel.
std::string Source(const char* body, const std::string& defines = "") {
    // GLSL wants the version line before anything else, and the defines must stand ahead of the
    // body for its #ifdef blocks to see them.
    return "#version 330 core\n" + defines + body;
}

// The defines go ahead of kPlacing too, as it has #ifdef blocks of its own; the body follows
// because it calls Placing.
std::string SurfaceVertex(const char* body, const std::string& defines) {
    return Source(kPlacing, defines) + body;
}

// Puts Linear and Encoded in front of the body, since GLSL needs a function declared before it is
// called.
std::string Fragment(const char* body, const std::string& defines = "") {
    return Source(kColourSpace, defines) + body;
}

// Authored colours are as they show on screen; light adds up in linear light. The same curve as
// the shaders' Linear, so an authored colour shows as itself.
Vec3 Linear(const Vec3& srgb) {
    // Negative channels become 0, while values above 1 pass through unclamped. An authored 0.5
    // comes out as about 0.215, and 0 and 1 stay where they are.
    const Vec3 c = glm::max(srgb, Vec3(0.0f));
    return c * (c * (c * 0.305306011f + 0.682171111f) + 0.012522878f);
}

// Sets the uniform on the program in use, so glUseProgram must have come first. glm stores
// matrices column by column as GL does, hence no transposing.
void SetMatrix(int location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

void SetVector(int location, const Vec3& v) {
    glUniform3fv(location, 1, glm::value_ptr(v));
}

// The scene is lit by one light: the first enabled one in the order the engine returns them. With
// none it gives null, and the meshes are then left with the ambient light alone.
const render::Light* SceneLight(const engine::Engine& engine) {
    for (const render::Light* light : engine.FindObjectsOfType<render::Light>())
        if (light->enabled()) return light;
    return nullptr;
}

}  // namespace

// A surface program (lit or depth only, static or skinned) and where its uniforms are.
struct SceneRenderer::Surface {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // locations below are asked of the finished program.
    GlProgram program;
    int viewProjection, shadowMatrix, normalOffset, joints, jointCount, color, texture, normalMap, shadowed,
        shadowMap, shadowTexel, softShadows, toLight, lightColor, ambient, cameraPosition, cameraForward,
        fogged, fogColor, fogRange;

    // One list of uniforms serves the lit and the depth programs, so DrawBatches can handle both
    // through the same type. The vertex body gets kPlacing in front and the fragment body the
    // colour functions, both under the same defines.
    Surface(const std::string& name, const char* vertex, const char* fragment, const std::string& defines)
        : program(name, SurfaceVertex(vertex, defines), Fragment(fragment, defines)),
          viewProjection(program.Uniform("uViewProjection")),
          shadowMatrix(program.Uniform("uShadowMatrix")),
          normalOffset(program.Uniform("uNormalOffset")),
          joints(program.Uniform("uJoints")),
          jointCount(program.Uniform("uJointCount")),
          color(program.Uniform("uColor")),
          texture(program.Uniform("uTexture")),
          normalMap(program.Uniform("uNormalMap")),
          shadowed(program.Uniform("uShadowed")),
          shadowMap(program.Uniform("uShadowMap")),
          shadowTexel(program.Uniform("uShadowTexel")),
          softShadows(program.Uniform("uSoftShadows")),
          toLight(program.Uniform("uToLight")),
          lightColor(program.Uniform("uLightColor")),
          ambient(program.Uniform("uAmbient")),
          cameraPosition(program.Uniform("uCameraPosition")),
          cameraForward(program.Uniform("uCameraForward")),
          fogged(program.Uniform("uFogged")),
          fogColor(program.Uniform("uFogColor")),
          fogRange(program.Uniform("uFogRange")) {}
};

// Holds the GL objects and caches that last from frame to frame, followed by the values Begin
// works out anew for Finish to read. A GL name of 0 means the object is not made, and GL ignores 0
// when deleting.
struct SceneRenderer::State {
    // The model matrices of the frame's batches, for the shadow pass and the lit passes alike; a
    // batch finds its own through firstInstance.
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;  // matrices
    GLuint emptyArray = 0;             // the sky's triangle needs no vertices, GL a vertex array
    // Remembers the layout of linesBuffer, described once in the constructor, so DrawLines need
    // only bind it.
    GLuint linesArray = 0;
    GLuint linesBuffer = 0;
    // A member so that its memory is used again from one frame to the next.
    std::vector<float> lineVertices;
    GLuint sampler = 0;  // repeats the meshes' textures, which the UI's cache clamps
    // The shadow map: the still casters' depth, kept while they and the light's box stay as they
    // are, and a copy of it with the moving casters drawn in, made again every frame.
    struct DepthTarget {
        GLuint framebuffer = 0;
        GLuint texture = 0;
    };
    DepthTarget stillShadows;
    DepthTarget shadows;
    // 0 while there are no shadow maps, which makes UseShadowMaps build them; DrawMeshes also
    // derives the texel size from it.
    int shadowResolution = 0;
    bool stillShadowsDrawn = false;  // stillShadows holds what the draw list's still casters left there
    GLuint shadowTexture = 0;        // the one the frame reads
    // Texels [x0, x1) x [y0, y1) of the map.
    struct Texels {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // `shadows` is a copy of stillShadows but where the last moving casters were drawn, so the
    // next copy need only cover where they were and where they are now; not while stillShadows
    // was drawn again since.
    bool shadowsCopied = false;
    // Stays as it was through frames without moving casters, because `shadows` still holds the old
    // ones there and the next copy has to paint over them.
    Texels movedTexels;
    // The picture the frame draws into when its edges are smoothed afterwards.
    GLuint pictureFramebuffer = 0;
    GLuint pictureColor = 0;  // a texture, which the smoothing pass reads
    // A renderbuffer and not a texture, as no shader reads the picture's depth.
    GLuint pictureDepth = 0;
    // The size the picture was made at, held against the frame's size to tell when it must be made
    // again.
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool pictureRefused = false;  // the driver would not take it

    // This frame.
    bool scene = false;
    // Keeps Finish from drawing the sky a second time over what was put on top of it after
    // DrawSkyUnderBackdrop.
    bool skyDrawn = false;
    int width = 0;
    int height = 0;
    Mat4 viewProjection{1.0f};
    // Made from the camera's turning without its position, so the sky stays put however far the
    // camera moves.
    Mat4 inverseSkyViewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraForward{0.0f, 0.0f, 1.0f};
    Vec3 skyColor{0.0f};
    render::RenderSettings settings;  // the scene's ambient light and fog
    // Borrowed from the engine and fetched again by each Begin that finds a camera; DrawMeshes
    // still reads it, so the light has to live until Finish is done.
    const render::Light* light = nullptr;
    // Starts in Begin as what the light asks for and drops to false if nothing casts a shadow or
    // the maps cannot be made.
    bool shadowed = false;
    Mat4 shadowViewProjection{1.0f};
    // One shadow texel's width in the world, the unit of the surface shader's offset along the
    // normal. A box with a half width of 50 m has a first row of length 0.02, so at 2048 texels
    // this is 2 / (0.02 * 2048), about 0.049 m.
    float shadowTexelWorld = 0.0f;

    // Can be called with nothing made, as GL skips names of 0. Zeroing the framebuffer's name is
    // what tells UsePicture to build again, so the old size may stay behind.
    void FreePicture() {
        glDeleteFramebuffers(1, &pictureFramebuffer);
        glDeleteTextures(1, &pictureColor);
        glDeleteRenderbuffers(1, &pictureDepth);
        pictureFramebuffer = pictureColor = pictureDepth = 0;
    }

    // Besides freeing, it forgets what the maps held: new textures have no still depth to keep and
    // no earlier copy to patch.
    void FreeShadowMap() {
        for (DepthTarget* target : {&stillShadows, &shadows}) {
            glDeleteFramebuffers(1, &target->framebuffer);
            glDeleteTextures(1, &target->texture);
            *target = {};
        }
        shadowResolution = 0;
        stillShadowsDrawn = false;
        shadowsCopied = false;
    }

    // The picture at the frame's size, made again when the size changes; false where the window
    // cannot have it, and the frame draws straight to the window.
    bool UsePicture(bool wanted) {
        // When smoothing is switched off the picture's memory is given back at once. The caller
        // binds the window's buffer on a false result.
        if (!wanted || pictureRefused) {
            if (pictureFramebuffer != 0) FreePicture();
            return false;
        }
        // On success the picture's framebuffer is left bound, ready for Begin's viewport and
        // clear.
        if (pictureFramebuffer != 0 && pictureWidth == width && pictureHeight == height) {
            glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer);
            return true;
        }
        FreePicture();
        glGenTextures(1, &pictureColor);
        glBindTexture(GL_TEXTURE_2D, pictureColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The smoothing samples between pixels and needs the linear blend. The minifying filter
        // has to be set in any case: GL's default expects mipmaps, and without them the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The neighbours of a border pixel lie outside the picture; clamping repeats the border
        // there instead of fetching the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &pictureFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureColor, 0);
        glGenRenderbuffers(1, &pictureDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pictureDepth);
        // The refusal is remembered, so an unsuitable driver is asked and the message logged once,
        // not on each frame.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            services::LogError("render: no picture to smooth the edges of on this window; drawing without");
            pictureRefused = true;
            FreePicture();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        pictureWidth = width;
        pictureHeight = height;
        return true;
    }

    // Both depth targets at `resolution`; false when the driver gives no depth texture to draw into.
    bool UseShadowMaps(int resolution) {
        // A change of resolution throws both maps away and builds them again; the still casters
        // are then drawn afresh, since FreeShadowMap clears the flags.
        if (shadowResolution == resolution) return true;
        FreeShadowMap();
        for (DepthTarget* target : {&stillShadows, &shadows}) {
            // The maps come as a pair of equal size and format, which the depth copy between them
            // needs, so if one fails both are freed.
            if (MakeDepthTarget(resolution, *target)) continue;
            services::LogError("render: no shadow map of " + std::to_string(resolution) +
                               " pixels on this window; drawing without shadows");
            FreeShadowMap();
            return false;
        }
        // Set once both maps stand, so a failed attempt leaves 0 here and not a size that no map
        // has.
        shadowResolution = resolution;
        return true;
    }

    // Sixteen bits of depth: across the light's box (a few hundred metres at most) a step is a few
    // millimetres, well inside the shadow bias, at half the memory of 24 bits (which the driver
    // keeps in 32).
    static bool MakeDepthTarget(int resolution, DepthTarget& target) {
        // The names go straight into `target`, even when the result is false, so the caller's
        // FreeShadowMap can delete a half-made one.
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // With the compare mode below, linear filtering blends the results of four comparisons,
        // not four depths; the shader's Compare is built on that.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // sampler2DShadow needs this mode: a read returns whether the given depth is less than or
        // equal to the stored one, so 1 means lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture, 0);
        // There is no colour attachment. Without these two lines the framebuffer would still name
        // one to draw to and read from, and GL 3.3 would call it incomplete. The setting belongs
        // to the framebuffer, so it is made once.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return complete;
    }
};

// Needs a current GL context, as it compiles the programs and makes the GL objects. The shadow
// maps and the smoothing picture are left to the first frame that wants them.
SceneRenderer::SceneRenderer()
    : depth_(std::make_unique<Surface>("shadow", kDepthVertex, kDepthFragment, "")),
      depthSkinned_(
          std::make_unique<Surface>("shadow skinned", kDepthVertex, kDepthFragment, kSkinnedDefine)),
      sky_(std::make_unique<GlProgram>("sky", Source(kSkyVertex), Fragment(kSkyFragment))),
      lines_(std::make_unique<GlProgram>("lines", Source(kLinesVertex), Source(kLinesFragment))),
      smooth_(std::make_unique<GlProgram>("smooth edges", Source(kSmoothVertex), Source(kSmoothFragment))),
      state_(std::make_unique<State>()) {
    // The variant number is a set of bits, and DrawBatches picks a program by the same bits. With
    // kSkinned and kTextured set, the program is named "lit skinned textured" and gets both
    // defines.
    for (std::size_t variant = 0; variant < kVariants; ++variant) {
        std::string name = "lit", defines;
        // The comma joins both appends into one statement, so the if covers the name and the
        // define together.
        if (variant & kSkinned) name += " skinned", defines += kSkinnedDefine;
        if (variant & kTextured) name += " textured", defines += "#define TEXTURED\n";
        if (variant & kNormalMapped) name += " normal mapped", defines += "#define NORMAL_MAPPED\n";
        lit_[variant] = std::make_unique<Surface>(name, kSurfaceVertex, kSurfaceFragment, defines);
    }
    glGenBuffers(1, &state_->instanceBuffer);
    glGenVertexArrays(1, &state_->emptyArray);
    glGenVertexArrays(1, &state_->linesArray);
    glGenBuffers(1, &state_->linesBuffer);
    // While bound, the array records the attribute layout together with the buffer bound at each
    // pointer call, so linesBuffer has to be bound before them.
    glBindVertexArray(state_->linesArray);
    glBindBuffer(GL_ARRAY_BUFFER, state_->linesBuffer);
    glEnableVertexAttribArray(0);
    // A vertex is 7 floats, 28 bytes: the position in the first 12 and the colour from byte 12 on.
    // DrawLines fills the buffer in the same order.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glGenSamplers(1, &state_->sampler);
    // Plain linear filtering without mipmaps, so a texture that has just one level is still
    // complete.
    glSamplerParameteri(state_->sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(state_->sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(state_->sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(state_->sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// State holds bare GL names that nothing else frees, so they are deleted here, with the GL context
// still current.
SceneRenderer::~SceneRenderer() {
    state_->FreePicture();
    state_->FreeShadowMap();
    glDeleteBuffers(1, &state_->instanceBuffer);
    glDeleteVertexArrays(1, &state_->emptyArray);
    glDeleteVertexArrays(1, &state_->linesArray);
    glDeleteBuffers(1, &state_->linesBuffer);
    glDeleteSamplers(1, &state_->sampler);
}

// The order inside matters: the light's box is fitted before the draw list is built with it, the
// list comes before the upload of its instances, and the upload before the shadow pass that draws
// them. The target is bound and cleared last, since the shadow pass changes the framebuffer and
// the viewport.
void SceneRenderer::Begin(const engine::Engine& engine, int width, int height) {
    State& s = *state_;
    stats_ = {};
    // A size of 0 would leave the picture without pixels and make SmoothEdges divide by zero.
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    render::Camera* camera = render::Camera::main(engine);
    s.scene = camera != nullptr;
    // Without a camera the window is just cleared. The scene flag stays false, so
    // DrawSkyUnderBackdrop does nothing and Finish skips its draws.
    if (!s.scene) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, s.width, s.height);
        glClearColor(kBackdrop.r, kBackdrop.g, kBackdrop.b, kBackdrop.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    camera->SetPixelSize(s.width, s.height);
    const Mat4 view = camera->worldToCameraMatrix();
    const Mat4 projection = camera->projectionMatrix();
    s.viewProjection = projection * view;
    // Taking the view matrix down to 3x3 and back drops its translation.
    s.inverseSkyViewProjection = glm::inverse(projection * Mat4(glm::mat3(view)));
    s.cameraPosition = camera->transform().position();
    s.cameraForward = camera->transform().forward();
    s.skyColor = Vec3(camera->clearColor);
    s.settings = render::Environment::Of(engine);

    s.light = SceneLight(engine);
    // A first answer, enough to decide whether to fit the light's box; it is narrowed further
    // down, once the draw list knows its casters.
    s.shadowed = s.light != nullptr && s.light->shadows && depth_->program.valid();
    SceneView sceneView{s.viewProjection, s.cameraPosition, render::QualitySettings::drawDistance(),
                        std::nullopt};
    if (s.shadowed) {
        const int resolution = render::QualitySettings::shadowMapResolution();
        s.shadowViewProjection = ShadowBox::Fit(ShadowCamera::Of(*camera), s.light->direction(), resolution,
                                                std::min(ShadowBox::kReach, camera->farClipPlane));
        // A texel in metres: the box's half width is one over the length of the matrix's first row.
        s.shadowTexelWorld =
            2.0f / (glm::length(Vec3(glm::row(s.shadowViewProjection, 0))) * static_cast<float>(resolution));
        // Left unset when there are no shadows, which tells the draw list that there is no light's
        // box this frame.
        sceneView.shadowViewProjection = s.shadowViewProjection;
    }
    drawList_.Build(engine, sceneView);
    stats_.renderersDrawn = drawList_.renderersDrawn();
    stats_.renderersCulled = drawList_.renderersCulled();
    UploadInstances();
    // The maps are asked for last, so none are made for a scene where nothing casts a shadow.
    s.shadowed = s.shadowed && drawList_.HasShadowCasters() &&
                 s.UseShadowMaps(render::QualitySettings::shadowMapResolution());
    if (s.shadowed) {
        DrawShadowMap();
    } else {
        // The draw list compares its still casters with the last frame's, whose depth this frame
        // did not keep.
        s.stillShadowsDrawn = false;
    }

    // Finish reads this flag to decide whether a picture has to be brought to the window, so it
    // must say where the frame really draws.
    stats_.smoothedEdges = s.UsePicture(render::QualitySettings::smoothEdges() && smooth_->valid());
    if (!stats_.smoothedEdges) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    const Vec3 clear = s.skyColor;
    // The clear writes the authored colour directly, with no encoding, because no shader runs for
    // it.
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask; left off, the old depth would survive and hide the new frame's
    // meshes.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    s.skyDrawn = false;
}

// For a caller that draws its own backdrop between Begin and Finish: the sky goes down at once and
// writes no depth, so the backdrop can cover it and the meshes still come out on top. A second
// call in the same frame does nothing.
void SceneRenderer::DrawSkyUnderBackdrop() {
    if (!state_->scene || state_->skyDrawn) return;
    DrawSky(false);
}

// The opaque meshes go first, so the sky is shaded only where they left the picture open. The
// lines come before the smoothing and are smoothed with the rest.
void SceneRenderer::Finish() {
    State& s = *state_;
    if (s.scene) {
        DrawMeshes(drawList_.batches(), false);
        if (!s.skyDrawn) DrawSky(true);
        // Over the sky too, which would otherwise cover them where no opaque mesh stands behind.
        if (!drawList_.seeThroughBatches().empty()) DrawMeshes(drawList_.seeThroughBatches(), true);
        if (debugLines_) DrawLines();
        if (stats_.smoothedEdges) SmoothEdges();
    }
    // What the UI's drawing expects: the window's own buffer, no depth, nothing bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Emptied even when no camera drew them, so lines do not pile up from frame to frame.
    render::DebugLines::Clear();
    // Kept after the draws, which ask both caches for the meshes and textures this frame uses.
    meshes_.DropUnused();
    textures_.DropUnused();
}

// The lit passes and the shadow pass both read from this one upload, so it comes before either.
void SceneRenderer::UploadInstances() {
    State& s = *state_;
    const auto& instances = drawList_.instances();
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    // Grows at least twofold, so a scene that gains a few objects a frame does not enlarge the
    // store each time: at a capacity of 100, 101 instances make it 200.
    if (instances.size() > s.instanceCapacity)
        s.instanceCapacity = std::max(instances.size(), s.instanceCapacity * 2);
    // A fresh store each frame, so the driver need not wait for last frame's draws to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity * sizeof(Mat4)), nullptr,
                 GL_STREAM_DRAW);
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)),
                        instances.data());
}

// Leaves in shadowTexture the map the lit passes read. Still casters are drawn into their own map
// only when that is out of date; moving ones are drawn over a copy of it, so a frame where little
// moves costs little. UseShadowMaps must have succeeded and the instances must be uploaded.
void SceneRenderer::DrawShadowMap() {
    State& s = *state_;
    glViewport(0, 0, s.shadowResolution, s.shadowResolution);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces: a floor seen from below is still what stops the light.
    glDisable(GL_CULL_FACE);
    // Pushes the stored depth a little away from the light, more on slopes, so a surface does not
    // land in front of itself through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    // A uniform stays with its program, so both are set once here and DrawBatches can switch
    // between them freely.
    for (const Surface* surface : {depth_.get(), depthSkinned_.get()}) {
        if (!surface->program.valid()) continue;
        glUseProgram(surface->program.name());
        SetMatrix(surface->viewProjection, s.shadowViewProjection);
    }
    const int before = stats_.drawCalls;
    // The list compares its still casters with those of its last build, so its answer counts only
    // if the map was drawn for that build; Begin clears the flag on frames with a camera but no
    // shadows.
    stats_.stillShadowsKept = s.stillShadowsDrawn && !drawList_.stillShadowsChanged();
    if (!stats_.stillShadowsKept) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.stillShadows.framebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawBatches(drawList_.stillShadowBatches(), DepthSurfaces(), false);
        s.stillShadowsDrawn = true;
        // The whole still map may have changed, so patching the old copy would leave stale depth
        // outside the patched area.
        s.shadowsCopied = false;
    }
    // With nothing moving, the still map is read directly and no copy is made.
    s.shadowTexture = s.stillShadows.texture;
    if (!drawList_.movingShadowBatches().empty() && drawList_.movingShadowArea()) {
        // Where the moving casters fall, two texels wider for the rounding; they are drawn there
        // alone, so the copy stays the still depth everywhere else.
        const SceneDrawList::Area& area = *drawList_.movingShadowArea();
        const float texels = static_cast<float>(s.shadowResolution);
        // Takes a clip coordinate of -1..1 to a texel and keeps it on the map. At 1024 texels, a
        // clip of 0 is texel 512: as a minimum it becomes 510, and as a maximum 515, one of those
        // three steps being for the end that is not included.
        const auto texel = [texels](float clip, float widen) {
            return static_cast<int>(
                std::clamp(std::floor((clip * 0.5f + 0.5f) * texels) + widen, 0.0f, texels));
        };
        const State::Texels moving{texel(area.min.x, -2.0f), texel(area.min.y, -2.0f),
                                   texel(area.max.x, 3.0f), texel(area.max.y, 3.0f)};
        // A copy of the same size and format, which the driver can make without drawing: of the
        // whole map after the still casters were drawn again, otherwise only over where the last
        // moving casters were and where these are.
        State::Texels copy{0, 0, s.shadowResolution, s.shadowResolution};
        // The old area has to be restored and the new one must hold the still depth before
        // drawing. From 10..20 to 15..30 along x, the copy covers 10..30.
        if (s.shadowsCopied && !s.movedTexels.empty()) {
            copy = {std::min(moving.x0, s.movedTexels.x0), std::min(moving.y0, s.movedTexels.y0),
                    std::max(moving.x1, s.movedTexels.x1), std::max(moving.y1, s.movedTexels.y1)};
        } else if (s.shadowsCopied) {
            // The last moving casters touched no texels, so there is nothing old to paint over.
            copy = moving;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.stillShadows.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.shadows.framebuffer);
        if (!copy.empty())
            glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        s.shadowsCopied = true;
        s.movedTexels = moving;
        glBindFramebuffer(GL_FRAMEBUFFER, s.shadows.framebuffer);
        // Switched on after the copy, which a scissor would cut as well.
        glEnable(GL_SCISSOR_TEST);
        glScissor(moving.x0, moving.y0, std::max(moving.x1 - moving.x0, 0),
                  std::max(moving.y1 - moving.y0, 0));
        DrawBatches(drawList_.movingShadowBatches(), DepthSurfaces(), false);
        // Left on, it would clip Begin's clear and the lit passes to this small rectangle.
        glDisable(GL_SCISSOR_TEST);
        s.shadowTexture = s.shadows.texture;
    }
    stats_.shadowDrawCalls = stats_.drawCalls - before;
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Fills the picture with one triangle, either before the meshes without a depth test or after them
// on the far plane.
void SceneRenderer::DrawSky(bool behindMeshes) {
    State& s = *state_;
    // Set even if the program failed to compile; the cleared background then stands in for the
    // sky.
    s.skyDrawn = true;
    if (!sky_->valid()) return;
    const render::RenderSettings& settings = s.settings;
    // In fog the horizon takes the fog's colour, so distant meshes fade into the sky without an
    // edge.
    const Vec3 horizon = settings.fog ? settings.fogColor : s.skyColor;
    // On the far plane, where the picture was cleared: it passes only where no mesh was drawn.
    if (behindMeshes) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    // The triangle runs counter-clockwise, which is a back face under the GL_CW that DrawBatches
    // sets for unmirrored meshes, so culling could remove it.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(sky_->name());
    SetMatrix(sky_->Uniform("uInverseViewProjection"), s.inverseSkyViewProjection);
    // The colours are mixed in linear light, and the shader encodes the result.
    SetVector(sky_->Uniform("uHorizon"), Linear(horizon));
    SetVector(sky_->Uniform("uZenith"), Linear(s.skyColor * kZenithTint));
    glBindVertexArray(s.emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Sets up what the batches of one pass have in common and hands them to DrawBatches; Finish calls
// it for the opaque meshes and again for the see-through ones. What it binds or turns on for
// blending and the extra texture units is undone at its end.
void SceneRenderer::DrawMeshes(const std::vector<SceneDrawList::Batch>& batches, bool seeThrough) {
    State& s = *state_;
    const render::RenderSettings& settings = s.settings;
    glViewport(0, 0, s.width, s.height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The see-through blend over what is behind them, hidden by what stands in front, and leave
    // the depth as the opaque meshes made it, so one behind another still shows.
    glDepthMask(seeThrough ? GL_FALSE : GL_TRUE);
    if (seeThrough) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // The engine's fronts are clockwise in GL's view, as its view matrix mirrors Z; a mirrored
    // batch turns them over again (DrawBatches).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Points from the surface to the light, the opposite of the way the light shines. Without a
    // light, straight up is a harmless filler, as the light's colour is then black.
    const Vec3 toLight = s.light != nullptr ? -glm::normalize(s.light->direction()) : Vec3(0, 1, 0);
    // The intensity is applied after the change to linear light, so doubling it really doubles the
    // light.
    const Vec3 lightColor = s.light != nullptr ? Linear(s.light->color) * s.light->intensity : Vec3(0.0f);
    const float texel = s.shadowResolution > 0 ? 1.0f / static_cast<float>(s.shadowResolution) : 0.0f;
    // Takes the light's clip space of -1..1 to the map's 0..1 on the three axes: -1 becomes 0, 0
    // becomes 0.5 and 1 stays 1.
    const Mat4 toMap = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    // All the valid variants are prepared up front, because DrawBatches changes program from batch
    // to batch and sets just the material, the joints and the instances.
    for (const Surface* surface : LitSurfaces()) {
        if (!surface->program.valid()) continue;
        glUseProgram(surface->program.name());
        SetMatrix(surface->viewProjection, s.viewProjection);
        SetMatrix(surface->shadowMatrix, toMap * s.shadowViewProjection);
        glUniform1f(surface->normalOffset, s.shadowed ? s.shadowTexelWorld : 0.0f);
        glUniform1i(surface->texture, 0);
        glUniform1i(surface->normalMap, static_cast<GLint>(kNormalMapUnit));
        // Set even without shadows: GL refuses to draw when samplers of different types point at
        // the same unit, and left alone this one would share unit 0 with uTexture.
        glUniform1i(surface->shadowMap, static_cast<GLint>(kShadowUnit));
        glUniform1i(surface->shadowed, s.shadowed ? 1 : 0);
        glUniform1f(surface->shadowTexel, texel);
        glUniform1i(surface->softShadows, render::QualitySettings::softShadows() ? 1 : 0);
        SetVector(surface->toLight, toLight);
        SetVector(surface->lightColor, lightColor);
        SetVector(surface->ambient, Linear(settings.ambientLight));
        SetVector(surface->cameraPosition, s.cameraPosition);
        SetVector(surface->cameraForward, s.cameraForward);
        glUniform1i(surface->fogged, settings.fog ? 1 : 0);
        SetVector(surface->fogColor, Linear(settings.fogColor));
        glUniform2f(surface->fogRange, settings.fogStartDistance, settings.fogEndDistance);
    }
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, s.shadowed ? s.shadowTexture : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, s.sampler);
    glBindSampler(kNormalMapUnit, s.sampler);
    DrawBatches(batches, LitSurfaces(), true);
    // A sampler left bound would override the wrapping of whatever texture is put on that unit
    // next, the smoothing picture and the UI's included.
    glBindSampler(0, 0);
    glBindSampler(kNormalMapUnit, 0);
    glActiveTexture(GL_TEXTURE0 + kNormalMapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// A table indexed by the variant's bits. The pointers are borrowed from lit_, which keeps the
// ownership.
SceneRenderer::Surfaces SceneRenderer::LitSurfaces() const {
    Surfaces surfaces;
    for (std::size_t variant = 0; variant < kVariants; ++variant)
        surfaces[variant] = lit_[variant].get();
    return surfaces;
}

SceneRenderer::Surfaces SceneRenderer::DepthSurfaces() const {
    // Depth needs no texture.
    Surfaces surfaces;
    // The slots for textures and normal maps are filled as well, so DrawBatches can index this
    // table just like the lit one.
    for (std::size_t variant = 0; variant < kVariants; ++variant)
        surfaces[variant] = (variant & kSkinned) ? depthSkinned_.get() : depth_.get();
    return surfaces;
}

// Draws the batches in the order given, with one instanced call for each that has a valid program
// and a mesh. The caller has set the target, the depth state and the shared uniforms. `shaded` is
// false for the depth pass, which needs neither materials nor winding. The last program and
// material are remembered, so neighbouring batches that share them skip the binding.
void SceneRenderer::DrawBatches(const std::vector<SceneDrawList::Batch>& batches, const Surfaces& surfaces,
                                bool shaded) {
    const Surface* bound = nullptr;
    const render::Material* boundMaterial = nullptr;
    // Needed besides the pointer because a batch may have no material: null would otherwise match
    // the initial boundMaterial and the colour would not be set.
    bool materialSet = false;
    for (const SceneDrawList::Batch& batch : batches) {
        const render::Material* material = batch.material;
        // A slot counts as filled if its texture exists and has a size. Otherwise the batch falls
        // back to the variant without that texture, and the depth pass finds neither.
        const auto drawable = [shaded,
                               material](const std::shared_ptr<ui::Texture2D> render::Material::*slot) {
            return shaded && material != nullptr && material->*slot != nullptr &&
                   (material->*slot)->width() > 0 && (material->*slot)->height() > 0;
        };
        const bool textured = drawable(&render::Material::mainTexture);
        const bool normalMapped = drawable(&render::Material::normalMap);
        const Surface& surface =
            *surfaces[(batch.skinned ? kSkinned : std::size_t{0}) | (textured ? kTextured : std::size_t{0}) |
                      (normalMapped ? kNormalMapped : std::size_t{0})];
        if (!surface.program.valid()) continue;
        const MeshCache::GpuMesh* mesh = meshes_.Get(batch.renderer->mesh);
        if (mesh == nullptr) continue;
        if (bound != &surface) {
            glUseProgram(surface.program.name());
            bound = &surface;
            // The colour is a uniform of the program that was in use before, so the same material
            // must be set again on the new one.
            materialSet = false;
        }
        if (shaded && (!materialSet || boundMaterial != material)) {
            // A batch without a material is drawn plain white, tinted by its vertex colours.
            const Vec4 colour = material != nullptr ? material->color : Vec4(1.0f);
            glUniform4fv(surface.color, 1, glm::value_ptr(colour));
            glBindTexture(GL_TEXTURE_2D, textured ? textures_.Get(material->mainTexture) : 0);
            if (normalMapped) {
                glActiveTexture(GL_TEXTURE0 + kNormalMapUnit);
                glBindTexture(GL_TEXTURE_2D, textures_.Get(material->normalMap));
                // Back to unit 0, where the next batch's colour texture is bound.
                glActiveTexture(GL_TEXTURE0);
            }
            boundMaterial = material;
            materialSet = true;
        }
        // The joints of the skinned batches lie in one shared array, this batch's run starting at
        // firstJoint. The count goes along so that the shader's Joint gives the identity for an
        // index past the end.
        if (batch.skinned) {
            glUniformMatrix4fv(surface.joints, static_cast<GLsizei>(batch.jointCount), GL_FALSE,
                               glm::value_ptr(drawList_.joints()[batch.firstJoint]));
            glUniform1i(surface.jointCount, static_cast<GLint>(batch.jointCount));
        }
        // The depth pass draws both faces, so winding matters to the lit passes alone.
        if (shaded) glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(mesh->vertexArray);
        // Each pointer call below records the buffer bound at that moment, so it has to be the
        // instance buffer and not one of the mesh's own.
        glBindBuffer(GL_ARRAY_BUFFER, state_->instanceBuffer);
        // A mat4 attribute takes four slots, one a column. GL 3.3 draws have no first instance to
        // pass, so the pointers are moved to the batch's matrices instead: for firstInstance 10,
        // column 2 starts at 10 * 64 + 2 * 16 = 672 bytes.
        for (GLuint column = 0; column < 4; ++column) {
            const std::size_t offset = batch.firstInstance * sizeof(Mat4) + column * sizeof(Vec4);
            glVertexAttribPointer(MeshCache::kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<const void*>(offset));
        }
        const render::Submesh& submesh = mesh->submeshes[batch.submesh];
        // GL takes the start within the index buffer as a byte offset in the form of a pointer:
        // index 300 lies at byte 1200.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(submesh.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(submesh.firstIndex * sizeof(uint32_t)),
                                static_cast<GLsizei>(batch.instanceCount));
        ++stats_.drawCalls;
    }
}

// Brings the finished picture to the window. Called only when UsePicture succeeded in Begin, as
// otherwise the frame is in the window already.
void SceneRenderer::SmoothEdges() {
    State& s = *state_;
    // The window must be the target before the picture is read: sampling a texture that is being
    // drawn into is undefined in GL.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(smooth_->name());
    glUniform1i(smooth_->Uniform("uPicture"), 0);
    // The size of one pixel in texture coordinates, which the shader uses to step to its
    // neighbours.
    glUniform2f(smooth_->Uniform("uPixel"), 1.0f / static_cast<float>(s.width),
                1.0f / static_cast<float>(s.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.pictureColor);
    glBindVertexArray(s.emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Turns the frame's debug lines into one buffer and one draw call. With no lines or no valid
// program it changes no GL state.
void SceneRenderer::DrawLines() {
    State& s = *state_;
    const auto& lines = render::DebugLines::Lines();
    if (lines.empty() || !lines_->valid()) return;
    s.lineVertices.clear();
    for (const render::DebugLines::Line& line : lines) {
        // Both ends carry the line's colour, so a line makes two vertices, 14 floats in all.
        for (const Vec3& end : {line.from, line.to}) {
            s.lineVertices.insert(s.lineVertices.end(), {end.x, end.y, end.z});
            s.lineVertices.insert(s.lineVertices.end(),
                                  {line.color.r, line.color.g, line.color.b, line.color.a});
        }
    }
    // Over the scene: a ray cast or a path must show where something stands in front of it.
    glDisable(GL_DEPTH_TEST);
    // Lets a line's alpha make it translucent. Lines are not sorted, so where they cross, the
    // later one lies on top.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(lines_->name());
    SetMatrix(lines_->Uniform("uViewProjection"), s.viewProjection);
    glBindVertexArray(s.linesArray);
    glBindBuffer(GL_ARRAY_BUFFER, s.linesBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.lineVertices.size() * sizeof(float)),
                 s.lineVertices.data(), GL_STREAM_DRAW);
    // The count is in vertices, two a line, and matches what the loop above has written.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    ++stats_.drawCalls;
    glDisable(GL_BLEND);
}

}  // namespace desktop

/*
 * Draws the frame with OpenGL ES 3: cleared views with an optional sky, a shadow map, instanced
 * meshes, effect strips and sprites, and a batched 2D overlay. BeginView records the matrices and
 * lighting that DrawMeshes and DrawEffects read afterwards, and DrawShadowMap has to come before
 * the DrawMeshes call that samples its result. CPU meshes and textures are turned into GPU copies
 * when a draw first needs them, keyed by address and checked by owner and version, and EndFrame
 * sweeps out the copies whose owners are gone. Each pass counts on the depth, blend and culling
 * state set by BeginFrame and puts back what it changes. EndFrame also limits the frames queued in
 * the driver and builds programs that are still missing.
 */
#include "engine/render/backend/GlesRenderBackend.h"

#include "engine/core/Debug.h"
#include "engine/render/backend/ProgramCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace engine {

namespace {

// Locations 0 to 2 advance per vertex and 3 to 10 per instance; the numbers have to agree with the
// pointers set in Upload and DrawInstanced. The normal has a matrix of its own, so it need not
// follow the model matrix, and its length is put right in the fragment shader.
const char* MESH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aTint;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
    vTint = aTint;
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* MESH_FS = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform float uSmoothness;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform vec2 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;

// 1 where the light reaches the point, 0 in full shadow (four filtered taps).
float Sunlit(vec3 n, float ndl) {
    vec4 sc = uShadowMatrix * vec4(vWorld, 1.0);
    vec3 p = sc.xyz / sc.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = mix(0.0025, 0.0006, ndl);
    vec2 texel = vec2(1.0 / float(textureSize(uShadowMap, 0).x));
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
    return lit * 0.25;
}

void main() {
    // Textures are stored top row first; mesh UVs have v growing upwards.
    vec4 base = uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        if (uShadowStrength > 0.0 && ndl > 0.0) ndl *= 1.0 - uShadowStrength * (1.0 - Sunlit(n, ndl));
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(l + v);
        float shininess = mix(6.0, 120.0, uSmoothness);
        float spec = pow(max(dot(n, h), 0.0), shininess) * uSmoothness * 0.5 * step(0.0001, ndl) * ndl;
        // A touch of rim light keeps silhouettes readable against the background.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
        rgb = base.rgb * (ambient + uLightColor * ndl) + uLightColor * spec + ambient * rim;
    }
    rgb += uEmission;
    rgb = mix(rgb, vTint.rgb, vTint.a);
    if (uFog.y > uFog.x) {
        float f = clamp((length(vWorld - uCameraPos) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Uses the same location numbers as the mesh shader for position and model matrix, so the vertex
// arrays made by Upload serve both passes. Normals, UVs and tint stay enabled there but are not
// read.
const char* SHADOW_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Has no outputs because the shadow framebuffer has no colour attachment; the depth is written by
// the fixed part of the pipeline.
const char* SHADOW_FS = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Positions arrive already in world space, so there is no model matrix. The parameters go through
// unchanged, and the fragment shader decides from them what shape to draw.
const char* EFFECT_VS = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A negative x parameter makes a sprite; otherwise x is the strip's length in the units of vUv,
// and the distance past either end is added in, which rounds the caps. For example, at vUv (-0.6,
// 0.8) d is the length of (0.6, 0.8), which is 1, so the pixel lies on the edge and is discarded.
// The y parameter is the radius of the solid core, z the strength of the halo and w how far the
// core turns white. The output is premultiplied by alpha, which the blend functions in DrawEffects
// rely on.
const char* EFFECT_FS = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
out vec4 fragColor;
void main() {
    // Distance from the centre line (a strip) or the centre (a sprite), 1 at the edge.
    float d;
    if (vParams.x < 0.0) {
        d = length(vUv);
    } else {
        float dx = max(0.0, max(-vUv.x, vUv.x - vParams.x));
        d = length(vec2(dx, vUv.y));
    }
    if (d >= 1.0) discard;
    // A soft disc (a contact shadow): solid out to -core, then fading smoothly to the edge.
    if (vParams.y < 0.0) {
        float s = vColor.a * (1.0 - smoothstep(-vParams.y, 1.0, d));
        fragColor = vec4(vColor.rgb * s, s);
        return;
    }
    float core = vParams.y;
    float glow = vParams.z;
    float aa = max(fwidth(d), 0.02);
    float c = 1.0 - smoothstep(core - aa, core + aa, d);
    float halo = (1.0 - d) * (1.0 - d) * glow;
    float a = vColor.a * clamp(c + halo * (1.0 - c), 0.0, 1.0);
    vec3 rgb = mix(vColor.rgb, vec3(1.0), c * vParams.w);
    fragColor = vec4(rgb * a, a);
}
)";

// The sky: one triangle over the screen; the colour follows the height of the view ray.
const char* SKY_VS = R"(#version 300 es
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Rays at or below the horizon get the plain horizon colour, since the height is clamped at 0. The
// exponent below 1 makes the change steep near the horizon: a height of 0.1 already gives
// 0.1^0.55, about 0.28 of the way to the top colour.
const char* SKY_FS = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float h = normalize(vRay).y;
    // Pale at the horizon (where the fog meets it), deepening quickly upwards.
    float t = pow(clamp(h, 0.0, 1.0), 0.55);
    fragColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// Positions are in pixels with the origin at the bottom left: on an 800 by 600 screen, (400, 300)
// becomes (0, 0), the centre. The slot travels as a float, so 0.5 is added before the cut to an
// integer, and it is flat so that it is not interpolated across the triangle.
const char* UI_VS = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSlot;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vSlot;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSlot = int(aSlot + 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sampler arrays take only constant indices here, hence the chain.
const char* UI_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vSlot;
uniform sampler2D uTextures[8];
out vec4 fragColor;
void main() {
    vec4 t;
    if (vSlot == 0) t = texture(uTextures[0], vUv);
    else if (vSlot == 1) t = texture(uTextures[1], vUv);
    else if (vSlot == 2) t = texture(uTextures[2], vUv);
    else if (vSlot == 3) t = texture(uTextures[3], vUv);
    else if (vSlot == 4) t = texture(uTextures[4], vUv);
    else if (vSlot == 5) t = texture(uTextures[5], vUv);
    else if (vSlot == 6) t = texture(uTextures[6], vUv);
    else t = texture(uTextures[7], vUv);
    fragColor = vColor * t;
}
)";

// Per-frame data goes up in pieces small enough for a threaded driver (Mesa's glthread) to queue
// them; one large upload would make the game thread wait and do the driver's work itself.
void StreamUpload(GLenum target, const void* data, size_t bytes)
{
    // With 10000 bytes the loop sends pieces of 4096, 4096 and 1808; with none it sends nothing.
    constexpr size_t CHUNK = 4096;
    // Passing no data gives the buffer fresh storage, so draws already queued keep reading the old
    // contents while the new ones are filled in. The buffer keeps its name, and vertex arrays that
    // point at it stay valid.
    glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t at = 0; at < bytes; at += CHUNK)
        glBufferSubData(target, GLintptr(at), GLsizeiptr(std::min(CHUNK, bytes - at)), p + at);
}

// Interleaved layout of the mesh vertex buffer, 32 bytes a vertex. Upload describes it to GL
// through offsetof, so a new field also needs an attribute there and in the mesh shader.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// One corner of an overlay quad. The slot picks one of the eight textures bound for the draw,
// which lets quads with different images share a single draw call.
struct UiVertex {
    float position[2];
    float uv[2];
    float color[4];
    float slot;
};

// The GPU side of one mesh. The weak owner does not keep the mesh alive; it tells Sweep when the
// mesh is gone, and tells Upload whether the entry still belongs to the mesh now at that address.
// A vao of 0 means nothing has been uploaded yet.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<size_t, GLsizei>> subs; // byte offset and index count of each sub-mesh
};

// The GPU side of one texture, with the same owner and version rules as GpuMesh; an id of 0 means
// it has not been created.
struct GpuTexture {
    std::weak_ptr<Texture> owner;
    uint64_t version = 0;
    GLuint id = 0;
};

// Width and height of the map alike. It has to stay square, because the mesh shader takes the
// texel size for both axes from the width.
constexpr int SHADOW_MAP_SIZE = 2048;

// Number of frames between sweeps of GPU copies whose CPU objects are gone.
constexpr int SWEEP_INTERVAL = 120;

// Frames the driver may still be working on when the next one starts.
constexpr size_t MAX_FRAMES_IN_FLIGHT = 2;
// A lost or hung GPU must not stop the game for good: after this the wait gives up.
constexpr GLuint64 FRAME_FENCE_TIMEOUT_NS = 2'000'000'000;

} // namespace

// The shader programs. Only the overlay's is built with the context: the others are built when a
// frame first needs one, or one per frame after the first, so that the first frame waits for
// nothing it does not draw.
enum class Program { Ui, Mesh, Effect, Shadow, Sky, Count };

// The name is passed to the program cache with the sources and also appears in the log when a
// build fails.
struct ProgramSource {
    const char* name;
    const char* vs;
    const char* fs;
};

// Holds the GL objects and the state shared between the passes. A GL name of 0 means the object
// has not been made, which is how Use and ShadowMap know there is work to do. The context has to
// be current whenever this is used, its destruction included.
struct GlesRenderBackend::Impl {
    explicit Impl(std::string programFolder) : programs(std::move(programFolder)) {}
    ProgramCache programs;
    GLuint meshProgram = 0, effectProgram = 0, uiProgram = 0, shadowProgram = 0, skyProgram = 0;
    // Set once a build has failed, so that a broken shader is neither rebuilt nor logged again on
    // every frame.
    bool programFailed[size_t(Program::Count)] = {};
    GLint skyInverse = -1, skyTop = -1, skyHorizon = -1;
    GLuint skyVao = 0;
    // Uniform locations of the mesh program. Build fills this struct by position, so the fields
    // and the list there have to keep the same order.
    struct {
        GLint viewProj, color, texture, lit, smoothness, emission, lightDir, lightColor, ambientSky, ambientGround, cameraPos,
            shadowMap, shadowMatrix, shadowStrength, fog, fogColor;
    } mu{};
    GLint shadowViewProj = -1;
    GLuint shadowTexture = 0, shadowFbo = 0;
    // Has a meaning only once shadowFbo is set; before that, ShadowMap has not been tried.
    bool shadowMapUsable = false;
    GLint effectViewProj = -1, uiScreen = -1, uiTexture = -1;
    GLuint instanceBuffer = 0;
    GLuint effectVao = 0, effectBuffer = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    GLuint whiteTexture = 0;
    // Keyed by raw address, which may be reused after a mesh dies; the owner stored in the entry
    // settles whether it is still the same mesh.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::vector<MeshVertex> vertexScratch;
    std::vector<uint32_t> indexScratch;
    std::vector<UiVertex> uiScratch;
    // The texture slot of each quad, index for index with the quad list given to Draw2D.
    std::vector<uint8_t> slotScratch;
    // Projection times view, worked out in BeginView and used by the mesh and effect passes until
    // the next view begins.
    Matrix4x4 viewProj;
    // The view being drawn, for the mesh program's uniforms.
    ViewSetup view;
    SceneLighting light;
    // Size of the frame, at least 1 by 1, kept so that DrawShadowMap can restore the viewport and
    // Draw2D and ReadPixels know the dimensions.
    int width = 1, height = 1;
    // Frames ended so far; EndFrame times the program builds and the sweeps by it.
    long frame = 0;
    // One fence per frame still on its way through the driver, oldest first.
    std::deque<GLsync> framesInFlight;

    // GL ignores the name 0 in its delete calls, so programs never built and a shadow map never
    // made need no checks. This also covers a back-end that Create gives up on halfway.
    ~Impl()
    {
        for (auto& [k, m] : meshes) Free(m);
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        GLuint buffers[] = {instanceBuffer, effectBuffer, uiBuffer};
        glDeleteBuffers(3, buffers);
        GLuint vaos[] = {effectVao, uiVao};
        glDeleteVertexArrays(2, vaos);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &shadowTexture);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(skyProgram);
        glDeleteVertexArrays(1, &skyVao);
        glDeleteProgram(meshProgram);
        glDeleteProgram(effectProgram);
        glDeleteProgram(uiProgram);
    }

    // Returns a reference so that Use can store the new program's name in the right field. A new
    // program needs a case here, or it would share the sky's slot.
    GLuint& Slot(Program p)
    {
        switch (p) {
        case Program::Ui: return uiProgram;
        case Program::Mesh: return meshProgram;
        case Program::Effect: return effectProgram;
        case Program::Shadow: return shadowProgram;
        default: return skyProgram;
        }
    }

    // The program, built (and its uniforms found) on its first use; 0 when it cannot be built
    // (logged once), and the draw that wanted it is left out.
    GLuint Use(Program p)
    {
        // A reference, so the assignment below fills the field itself and later calls go straight
        // to glUseProgram.
        GLuint& id = Slot(p);
        if (!id && !programFailed[size_t(p)]) {
            std::string error;
            id = Build(p, error);
            if (!id) {
                programFailed[size_t(p)] = true;
                Debug::LogError(std::string("OpenGL ES: the ") + Sources(p).name + " shader cannot be built, " +
                                Sources(p).name + " drawing is left out: " + error);
            }
        }
        if (id) glUseProgram(id);
        return id;
    }

    // Builds the next program no frame has needed yet; false when none is left.
    bool BuildNextProgram()
    {
        // Goes by enum order and builds at most one program per call, which spreads the cost over
        // frames. A failed build also returns true, but its flag makes the next call pass over it.
        for (size_t i = 0; i < size_t(Program::Count); ++i) {
            Program p = Program(i);
            if (!Slot(p) && !programFailed[i]) {
                Use(p);
                return true;
            }
        }
        return false;
    }

    // The shadow map, made when a frame first draws meshes (16 MB a scene without them never
    // needs); false when the driver cannot draw into it (logged once), and shadows are left out.
    bool ShadowMap()
    {
        // The framebuffer name doubles as the mark that set-up has been tried, whether it worked
        // or not, so a failure is not repeated each frame.
        if (shadowFbo) return shadowMapUsable;
        // The shadow map: depth only, compared in the sampler, filtered for soft edges.
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // With comparison on, linear filtering blends the results of the neighbouring comparisons
        // rather than the depths, so each tap in the shader gives a soft value between 0 and 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a lookup return 1 where the given depth is at most the stored one, that is, where
        // nothing nearer to the light was drawn. The shader's sampler2DShadow needs this mode.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // There is no colour attachment, so drawing and reading of colour are both switched off
        // for this framebuffer.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Back to the default framebuffer, since DrawMeshes may call this in the middle of a frame
        // and goes on to draw to the screen.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowMapUsable = status == GL_FRAMEBUFFER_COMPLETE;
        if (!shadowMapUsable) {
            // A white depth of 1 everywhere: nothing is in shadow.
            const GLuint far = 0xFFFFFFFFu;
            glBindTexture(GL_TEXTURE_2D, shadowTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
            Debug::LogError("OpenGL ES: the shadow map cannot be drawn into (framebuffer status " + std::to_string(status) +
                            "), shadows are left out");
        }
        return shadowMapUsable;
    }

    static const ProgramSource& Sources(Program p)
    {
        // Indexed by the value of Program, so the entries have to stay in the order of the enum.
        static const ProgramSource sources[] = {{"overlay", UI_VS, UI_FS},
                                                {"mesh", MESH_VS, MESH_FS},
                                                {"effect", EFFECT_VS, EFFECT_FS},
                                                {"shadow", SHADOW_VS, SHADOW_FS},
                                                {"sky", SKY_VS, SKY_FS}};
        return sources[size_t(p)];
    }

    // Looks up the uniforms together with the build, because locations belong to one linked
    // program. It neither stores the name nor records a failure; Use and Create do that in their
    // own ways.
    GLuint Build(Program p, std::string& error)
    {
        GLuint id = programs.Build(Sources(p).name, Sources(p).vs, Sources(p).fs, error);
        if (!id) return 0;
        switch (p) {
        case Program::Ui:
            uiScreen = glGetUniformLocation(id, "uScreen");
            uiTexture = glGetUniformLocation(id, "uTextures");
            break;
        case Program::Mesh:
            // Filled by position, in the order the fields of mu are declared. A uniform that is
            // not active gives -1, which the glUniform calls ignore.
            mu = {glGetUniformLocation(id, "uViewProj"),    glGetUniformLocation(id, "uColor"),
                  glGetUniformLocation(id, "uTexture"),     glGetUniformLocation(id, "uLit"),
                  glGetUniformLocation(id, "uSmoothness"),  glGetUniformLocation(id, "uEmission"),
                  glGetUniformLocation(id, "uLightDir"),    glGetUniformLocation(id, "uLightColor"),
                  glGetUniformLocation(id, "uAmbientSky"),  glGetUniformLocation(id, "uAmbientGround"),
                  glGetUniformLocation(id, "uCameraPos"),   glGetUniformLocation(id, "uShadowMap"),
                  glGetUniformLocation(id, "uShadowMatrix"), glGetUniformLocation(id, "uShadowStrength"),
                  glGetUniformLocation(id, "uFog"),         glGetUniformLocation(id, "uFogColor")};
            break;
        case Program::Effect: effectViewProj = glGetUniformLocation(id, "uViewProj"); break;
        case Program::Shadow: shadowViewProj = glGetUniformLocation(id, "uViewProj"); break;
        default:
            skyInverse = glGetUniformLocation(id, "uInverseViewProj");
            skyTop = glGetUniformLocation(id, "uTop");
            skyHorizon = glGetUniformLocation(id, "uHorizon");
            break;
        }
        return id;
    }

    static void Free(GpuMesh& m)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    // Compares the control blocks rather than the addresses. This works even when the old owner
    // has expired, and since the weak pointer keeps its control block allocated, a new object
    // cannot be mistaken for the old one. Neither side has to be locked.
    static bool SameOwner(const std::weak_ptr<Mesh>& w, const MeshPtr& p) { return !w.owner_before(p) && !p.owner_before(w); }
    static bool SameOwner(const std::weak_ptr<Texture>& w, const TexturePtr& p) { return !w.owner_before(p) && !p.owner_before(w); }

    // The GPU copy of a mesh, uploaded again when the mesh changed; null for an unusable mesh.
    GpuMesh* Upload(const MeshPtr& mesh)
    {
        // Adds an empty entry on first sight; its vao of 0 then leads to the full upload below.
        GpuMesh& g = meshes[mesh.get()];
        // A mesh edited in place without a change of version is taken as unchanged, and its old
        // copy goes on being drawn.
        if (g.vao && SameOwner(g.owner, mesh) && g.version == mesh->Version()) return &g;
        // Another mesh at a recycled address, or a changed one: build it again.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        // The entry is taken over before the upload, reusing the GL names, so a mesh at a recycled
        // address replaces the old contents without leaving any objects behind.
        g.owner = mesh;
        g.version = mesh->Version();
        const Mesh& m = *mesh;
        size_t n = m.vertices.size();
        // Normals and UVs count only when there is exactly one per vertex. Otherwise normals are
        // computed and UVs become a default Vector2, so the loop below never reads past either
        // array.
        bool hasNormals = m.normals.size() == n, hasUv = m.uv.size() == n;
        std::vector<Vector3> smooth;
        if (!hasNormals) {
            // Normals from the faces, on a copy: the CPU mesh stays as it was given.
            Mesh copy;
            copy.vertices = m.vertices;
            copy.subMeshes = m.subMeshes;
            copy.RecalculateNormals();
            smooth = std::move(copy.normals);
        }
        vertexScratch.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = m.vertices[i];
            Vector3 nn = hasNormals ? m.normals[i] : smooth[i];
            Vector2 uv = hasUv ? m.uv[i] : Vector2{};
            vertexScratch[i] = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}};
        }
        indexScratch.clear();
        g.subs.clear();
        size_t dropped = 0;
        for (const auto& sub : m.subMeshes) {
            size_t start = indexScratch.size();
            // Walks whole triangles; one or two indices left over at the end are ignored. With 7
            // indices, i takes the values 0 and 3, and the last index is skipped.
            for (size_t i = 0; i + 2 < sub.size(); i += 3) {
                // An index past the vertices would make the GPU read outside the buffer, so the
                // whole triangle is dropped and counted for the message below.
                if (sub[i] >= n || sub[i + 1] >= n || sub[i + 2] >= n) {
                    ++dropped;
                    continue;
                }
                indexScratch.insert(indexScratch.end(), {sub[i], sub[i + 1], sub[i + 2]});
            }
            // Every sub-mesh gets an entry, even an empty one, so that sub-mesh numbers still
            // match positions in this list. The start is in bytes, as the draw call wants it: a
            // sub-mesh after 30 indices starts at byte 120.
            g.subs.push_back({start * sizeof(uint32_t), GLsizei(indexScratch.size() - start)});
        }
        if (dropped)
            Debug::LogError("Mesh \"" + m.name + "\" has " + std::to_string(dropped) +
                            " triangles with vertex numbers past its vertices: they are not drawn");
        // The vertex array has to be bound before the index buffer, because it records that
        // binding along with the attribute pointers.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(MeshVertex)), vertexScratch.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexScratch.size() * sizeof(uint32_t)), indexScratch.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
        // Sets the instance attributes to advance once per instance. Their pointers are left to
        // DrawInstanced, as they differ from batch to batch.
        for (GLuint a = 3; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        // Unbound so that later buffer bindings cannot alter this mesh's vertex array.
        glBindVertexArray(0);
        return &g;
    }

    GLuint TextureOf(const TexturePtr& tex)
    {
        // A missing, empty or too short image falls back to plain white, which leaves the material
        // or quad colour as it is. The size is worked out in size_t: a 2 by 2 image needs at least
        // 16 bytes, and glTexImage2D would otherwise read past the end of a shorter one.
        if (!tex || tex->width <= 0 || tex->height <= 0 ||
            tex->pixels.size() < size_t(tex->width) * size_t(tex->height) * 4)
            return whiteTexture;
        GpuTexture& g = textures[tex.get()];
        if (g.id && SameOwner(g.owner, tex) && g.version == tex->Version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        g.owner = tex;
        g.version = tex->Version();
        // Binds to whichever texture unit is active, so a caller has to bind its own texture after
        // this call rather than count on an earlier binding.
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels.data());
        // The filter is applied only on upload, so a change of linearFilter takes effect once the
        // texture is marked changed.
        GLint filter = tex->linearFilter ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return g.id;
    }

    // Erasing returns the next entry, so the loops step forward only when nothing was removed. A
    // GPU copy may outlive its CPU object until the next sweep.
    void Sweep()
    {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Free(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Instanced draws of the batches with the bound program; with materials for the colour pass.
    void DrawInstanced(const std::vector<InstanceData>& instances, const std::vector<MeshBatch>& batches, bool materials)
    {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        StreamUpload(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(InstanceData));
        // Starts as null so that the first batch sets its material; later batches set theirs only
        // when it differs, so sorting batches by material saves state changes.
        const Material* current = nullptr;
        for (const MeshBatch& b : batches) {
            if (!b.mesh || !b.material || b.instanceCount == 0) continue;
            // Leaves out a batch whose range runs past the instances. The sum is made in size_t so
            // that it cannot wrap around in 32 bits and slip through.
            if (size_t(b.firstInstance) + b.instanceCount > instances.size()) continue;
            GpuMesh* g = Upload(b.mesh);
            if (!g || b.subMesh < 0 || size_t(b.subMesh) >= g->subs.size() || g->subs[size_t(b.subMesh)].second == 0) continue;
            // The shadow pass skips this, as its program has no material uniforms and keeps the
            // culling and depth state chosen by DrawShadowMap.
            if (materials && b.material != current) {
                SetMaterial(*b.material);
                current = b.material;
            }
            glBindVertexArray(g->vao);
            // Upload may have left the mesh's own vertex buffer bound, and the pointer calls below
            // take whatever buffer is bound at that moment.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            // OpenGL ES 3.0 has no first-instance argument for its draws, so the pointers
            // themselves are moved to the batch's first instance. Matrices go in by column: column
            // 2 of the model is location 5, 32 bytes into the matrix.
            size_t base = size_t(b.firstInstance) * sizeof(InstanceData);
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      (void*)(base + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      (void*)(base + offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
            glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), (void*)(base + offsetof(InstanceData, tint)));
            const auto& sub = g->subs[size_t(b.subMesh)];
            glDrawElementsInstanced(GL_TRIANGLES, sub.second, GL_UNSIGNED_INT, (void*)sub.first, GLsizei(b.instanceCount));
        }
        glBindVertexArray(0);
    }

    // Changes blending, depth writes and culling, and leaves them that way for the draws that
    // follow; DrawMeshes resets them after the last batch.
    void SetMaterial(const Material& m)
    {
        glUniform4f(mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1i(mu.lit, m.lit ? 1 : 0);
        glUniform1f(mu.smoothness, std::clamp(m.smoothness, 0.f, 1.f));
        glUniform3f(mu.emission, m.emission.r, m.emission.g, m.emission.b);
        // The unit is chosen before TextureOf runs, because an upload in there binds to the active
        // unit and would otherwise displace the shadow map on unit 1.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureOf(m.texture));
        if (m.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        switch (m.renderMode) {
        case RenderMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case RenderMode::Transparent:
            // Blended surfaces are tested against depth but do not write it, so they do not hide
            // what is drawn behind them later. Alpha has its own factors: drawing 0.5 over an
            // opaque target gives 0.5 + 1 * 0.5 = 1, which keeps the target opaque.
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case RenderMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
        }
    }
};

GlesRenderBackend::GlesRenderBackend(std::string programFolder) : impl(std::make_unique<Impl>(std::move(programFolder))) {}
// The fences are deleted here, while impl still exists; its own destructor then frees the other GL
// objects.
GlesRenderBackend::~GlesRenderBackend()
{
    for (GLsync f : impl->framesInFlight) glDeleteSync(f);
}

// Returns null with a reason in `error` when there is no context, the version is too old, or
// set-up fails. The context has to be current on the calling thread.
std::unique_ptr<GlesRenderBackend> GlesRenderBackend::Create(std::string& error, std::string programFolder)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current OpenGL ES context";
        return nullptr;
    }
    int major = 0;
    // Takes the major number from the start of the version string: "OpenGL ES 3.2" gives 3 and
    // passes, while a desktop GL string does not match the pattern and is refused.
    if (std::sscanf(version, "OpenGL ES %d", &major) != 1 || major < 3) {
        error = std::string("OpenGL ES 3.0 is needed, the context offers \"") + version + "\"";
        return nullptr;
    }
    std::unique_ptr<GlesRenderBackend> b(new GlesRenderBackend(std::move(programFolder)));
    Impl& d = *b->impl;
    // Built directly rather than through Use, so that a failure reaches the caller as an error
    // instead of being logged and passed over.
    d.uiProgram = d.Build(Program::Ui, error);
    if (!d.uiProgram) return nullptr;
    // Stays without attributes: the sky's vertex shader makes its three corners from gl_VertexID
    // alone.
    glGenVertexArrays(1, &d.skyVao);

    glGenBuffers(1, &d.instanceBuffer);

    glGenVertexArrays(1, &d.effectVao);
    glGenBuffers(1, &d.effectBuffer);
    // The layout is recorded once here. It stays valid because DrawEffects refills this same
    // buffer every time instead of making a new one.
    glBindVertexArray(d.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.effectBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, params));

    glGenVertexArrays(1, &d.uiVao);
    glGenBuffers(1, &d.uiBuffer);
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, slot));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &d.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "OpenGL ES set-up failed with error " + std::to_string(e);
        return nullptr;
    }
    return b;
}

void GlesRenderBackend::BeginFrame(int width, int height)
{
    Impl& d = *impl;
    // At least 1 each way, so that a minimised window does not make the overlay shader divide by
    // zero.
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    glViewport(0, 0, d.width, d.height);
    // Clockwise front faces: the world is left-handed and the projection keeps screen orientation.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlesRenderBackend::ClearOnly(Color c)
{
    // glClear obeys the depth mask, so depth writes have to be on for the depth buffer to be
    // cleared.
    glDepthMask(GL_TRUE);
    glClearColor(c.r, c.g, c.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Has to come before the view's DrawMeshes and DrawEffects, which read the matrices and lighting
// recorded here.
void GlesRenderBackend::BeginView(const ViewSetup& view, const SceneLighting& light)
{
    Impl& d = *impl;
    GLbitfield mask = 0;
    if (view.clearColorBuffer) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) mask |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (mask) glClear(mask);
    // The view matrix applies first, then the projection; DrawMeshes, DrawEffects and the sky all
    // use this product.
    d.viewProj = view.projection * view.view;
    d.view = view;
    d.light = light;
    // The test of view.sky comes first, so the sky program is not built for a view without one. If
    // it cannot be built, the view simply keeps its cleared background.
    if (view.sky && d.Use(Program::Sky)) {
        Matrix4x4 inverse = d.viewProj.Inverse();
        glUniformMatrix4fv(d.skyInverse, 1, GL_FALSE, inverse.m);
        glUniform3f(d.skyTop, view.skyTop.r, view.skyTop.g, view.skyTop.b);
        glUniform3f(d.skyHorizon, view.skyHorizon.r, view.skyHorizon.g, view.skyHorizon.b);
        // The sky is drawn before the meshes without testing or writing depth, so whatever comes
        // later covers it. Culling is off because the winding of its triangle does not matter
        // here.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(d.skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }
}

void GlesRenderBackend::DrawShadowMap(const std::vector<InstanceData>& instances, const std::vector<MeshBatch>& casters,
                                      const Matrix4x4& lightViewProjection)
{
    Impl& d = *impl;
    // Returns with the screen framebuffer and viewport untouched when shadows cannot be drawn.
    if (!d.ShadowMap()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    glDepthMask(GL_TRUE);
    // Cleared before the program is asked for: if that cannot be built, the map still holds the
    // far depth everywhere and nothing falls into shadow.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (!d.Use(Program::Shadow)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, d.width, d.height);
        return;
    }
    glUniformMatrix4fv(d.shadowViewProj, 1, GL_FALSE, lightViewProjection.m);
    // Both sides cast (thin blades, open meshes); the offset keeps lit faces out of their own shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    d.DrawInstanced(instances, casters, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The map has its own viewport, so the frame's has to come back or the next pass would draw at
    // the wrong size.
    glViewport(0, 0, d.width, d.height);
}

void GlesRenderBackend::DrawMeshes(const std::vector<InstanceData>& instances, const std::vector<MeshBatch>& batches)
{
    Impl& d = *impl;
    // Called even when no shadows were drawn this frame, because the mesh program's shadow sampler
    // needs a depth texture to be bound to it.
    d.ShadowMap();
    if (!d.Use(Program::Mesh)) return;
    // The view's uniforms, as BeginView recorded them.
    const ViewSetup& view = d.view;
    const SceneLighting& light = d.light;
    glUniformMatrix4fv(d.mu.viewProj, 1, GL_FALSE, d.viewProj.m);
    glUniform1i(d.mu.texture, 0);
    glUniform3f(d.mu.lightDir, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(d.mu.lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(d.mu.ambientSky, light.ambientSky.r, light.ambientSky.g, light.ambientSky.b);
    glUniform3f(d.mu.ambientGround, light.ambientGround.r, light.ambientGround.g, light.ambientGround.b);
    glUniform3f(d.mu.cameraPos, view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z);
    // The shadow map needs a unit of its own: GL refuses a draw in which two samplers of different
    // types share one.
    glUniform1i(d.mu.shadowMap, 1);
    glUniformMatrix4fv(d.mu.shadowMatrix, 1, GL_FALSE, light.shadowViewProjection.m);
    glUniform1f(d.mu.shadowStrength, light.shadowStrength);
    glUniform2f(d.mu.fog, view.fogStart, view.fogEnd);
    glUniform3f(d.mu.fogColor, view.fogColor.r, view.fogColor.g, view.fogColor.b);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, d.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    d.DrawInstanced(instances, batches, true);
    // Undoes what the last material set. With depth writes left off, for instance, the next shadow
    // pass or mesh pass would start from the wrong state.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlesRenderBackend::DrawEffects(const std::vector<EffectVertex>& vertices, const std::vector<EffectBatch>& batches)
{
    Impl& d = *impl;
    if (!d.Use(Program::Effect)) return;
    glUniformMatrix4fv(d.effectViewProj, 1, GL_FALSE, d.viewProj.m);
    glBindVertexArray(d.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.effectBuffer);
    StreamUpload(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(EffectVertex));
    // Strips and sprites are flat and may face either way, so culling is off. Depth is tested but
    // not written: meshes hide effects, while effects do not cut holes in each other.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (const EffectBatch& b : batches) {
        // The shader writes premultiplied colour.
        if (b.additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Works in two passes over the quads: the first groups them into runs that need no more than eight
// textures, the second builds the vertices. One upload then serves all the runs. Quads are drawn
// in list order, so later ones cover earlier ones.
void GlesRenderBackend::Draw2D(const std::vector<Quad2D>& quads)
{
    static_assert(OVERLAY_TEXTURE_SLOTS == 8, "the overlay shader samples eight textures");
    Impl& d = *impl;
    if (!d.Use(Program::Ui)) return;
    glUniform2f(d.uiScreen, float(d.width), float(d.height));
    // Sampler i of the array reads texture unit i, so a slot number is also the unit its texture
    // is bound to below.
    const GLint units[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    glUniform1iv(d.uiTexture, 8, units);
    glBindVertexArray(d.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, d.uiBuffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    auto& v = d.uiScratch;
    v.clear();
    v.reserve(quads.size() * 6);
    struct Run {
        size_t first, count;
        GLuint textures[OVERLAY_TEXTURE_SLOTS];
        int used;
    };
    std::vector<Run> runs;
    // The callback reads slotScratch for the quads of its own run, so those slots have to be
    // filled in before it is called. Uploads also happen here, ahead of the binding loop, where
    // they would disturb the units.
    ForEachOverlayDraw(quads, d.slotScratch, [&](size_t first, size_t count, const Texture* const*, int used) {
        Run r{first, count, {}, used};
        // The run's textures by slot, in the order its quads first used them.
        for (size_t i = first; i < first + count; ++i) r.textures[d.slotScratch[i]] = d.TextureOf(quads[i].texture);
        runs.push_back(r);
    });
    for (size_t i = 0; i < quads.size(); ++i) {
        const Quad2D& q = quads[i];
        float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
        // uv rects count v from the top of the image, which is where the quad's top edge samples.
        float u0 = q.uv.x, u1 = q.uv.x + q.uv.width, vTop = q.uv.y, vBottom = q.uv.y + q.uv.height;
        Color c = q.color;
        float slot = float(d.slotScratch[i]);
        // The rectangle's y grows upwards while v grows downwards: with uv covering the whole
        // image, the lower corners get v = 1 and the upper ones v = 0.
        UiVertex bl{{x0, y0}, {u0, vBottom}, {c.r, c.g, c.b, c.a}, slot};
        UiVertex br{{x1, y0}, {u1, vBottom}, {c.r, c.g, c.b, c.a}, slot};
        UiVertex tr{{x1, y1}, {u1, vTop}, {c.r, c.g, c.b, c.a}, slot};
        UiVertex tl{{x0, y1}, {u0, vTop}, {c.r, c.g, c.b, c.a}, slot};
        v.insert(v.end(), {bl, br, tr, bl, tr, tl});
    }
    StreamUpload(GL_ARRAY_BUFFER, v.data(), v.size() * sizeof(UiVertex));
    for (const Run& r : runs) {
        // Fills all eight units, with white past the run's own textures. This also replaces the
        // shadow map that DrawMeshes leaves on unit 1, which an ordinary sampler must not read.
        for (int u = 0; u < OVERLAY_TEXTURE_SLOTS; ++u) {
            glActiveTexture(GLenum(GL_TEXTURE0 + u));
            glBindTexture(GL_TEXTURE_2D, u < r.used ? r.textures[u] : d.whiteTexture);
        }
        // Six vertices a quad: a run that starts at quad 3 and has 2 quads draws 12 vertices from
        // vertex 18.
        glDrawArrays(GL_TRIANGLES, GLint(r.first * 6), GLsizei(r.count * 6));
    }
    // The rest of the code expects unit 0 to be active when it binds or uploads a texture.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

void GlesRenderBackend::EndFrame()
{
    Impl& d = *impl;
    // Nothing else makes the game thread wait for the GPU when no display paces the swaps (an
    // offscreen surface, a software driver): the driver would queue frame after frame, each with
    // its copy of the frame's data. Waiting on the fence of the frame before last keeps at most
    // MAX_FRAMES_IN_FLIGHT frames queued.
    // (In the browser, which paces the frames itself, WebGL cannot block on a fence at all.)
#ifndef __EMSCRIPTEN__
    if (GLsync f = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) d.framesInFlight.push_back(f);
    // With a limit of 2, the end of the third frame waits for the first one to finish.
    while (d.framesInFlight.size() > MAX_FRAMES_IN_FLIGHT) {
        GLsync oldest = d.framesInFlight.front();
        d.framesInFlight.pop_front();
        // The flush bit makes sure the fence has been sent to the GPU, as waiting on an unsent one
        // could last the whole timeout. The result is ignored: after a timeout the fence is
        // dropped and the game carries on.
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_FENCE_TIMEOUT_NS);
        glDeleteSync(oldest);
    }
#endif
    // After the first frame, the programs it did not need, one a frame, before a scene needs them.
    if (d.frame >= 1) d.BuildNextProgram();
    // The work below runs at the end of frames 1, 121, 241 and so on.
    if (++d.frame % SWEEP_INTERVAL != 1) return;
    d.Sweep();
    // Asked now and then only: a query waits for a threaded driver to catch up.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        // Static, so the warning appears once for the whole process, however many errors or
        // back-ends follow.
        static bool reported = false;
        if (!reported) Debug::LogWarning("OpenGL ES reported error " + std::to_string(e) + " while drawing frames");
        reported = true;
    }
}

void GlesRenderBackend::Finish() { glFinish(); }

// Reads the framebuffer that is bound, at the size given to the last BeginFrame; the passes here
// leave the default one bound. The call waits for the GPU to finish the drawing it depends on.
bool GlesRenderBackend::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba)
{
    Impl& d = *impl;
    width = d.width;
    height = d.height;
    rgba.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL gives the bottom row first.
    size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 4 change
    // places, then 1 and 3, and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + size_t(y) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

// Counts entries, which may include meshes already destroyed but not yet swept; the texture count
// below works the same way.
size_t GlesRenderBackend::CachedMeshCount() const { return impl->meshes.size(); }
size_t GlesRenderBackend::CachedTextureCount() const { return impl->textures.size(); }

} // namespace engine

#include "platform/sdl/WorldPainter.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/sdl/GlCaches.h"
#include "platform/sdl/GlDrawStats.h"
#include "platform/sdl/GlQuads.h"
#include "platform/sdl/GlTarget.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
})";

// Modes: 0 lit (one directional light, ambient, a little shine), 1 unlit, 2 self-illuminated with rim.
// Each mode is a program of its own (MODE defined before this source): a branch on a uniform would make
// a software rasterizer shade every pixel in all three ways.
const char* kFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 base = vColor * uColor;
#if MODE == 1
    fragColor = base;
#else
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
#if MODE == 2
    float rim = pow(1.0 - clamp(abs(dot(n, v)), 0.0, 1.0), 2.0);
    fragColor = vec4(min(base.rgb * 1.05 + vec3(rim * 0.35), vec3(1.0)), base.a);
#else
    float diffuse = max(dot(n, uLight), 0.0);
    vec3 h = normalize(uLight + v);
    float shine = pow(max(dot(n, h), 0.0), 40.0) * 0.18;
    fragColor = vec4(base.rgb * (0.48 + 0.6 * diffuse) + vec3(shine), base.a);
#endif
#endif
})";

// The fragment source of one mode.
std::string fragmentOfMode(int mode) {
    return "#version 300 es\n#define MODE " + std::to_string(mode) + "\n" + kFragment;
}

int modeOf(const Material* material) {
    if (!material) return 0;
    if (material->emission() || material->shaderName().find("SelfIllumin") != std::string::npos) return 2;
    if (material->shaderName().find("Unlit") != std::string::npos) return 1;
    return 0;
}

GLuint makeDot() {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    }
    return uploadRgbaTexture(kSize, kSize, rgba.data());
}

}  // namespace

WorldPainter::WorldPainter(GlQuads& quads, GlMeshCache& meshes, GlTextureCache& textures)
    : quads_(quads), meshes_(meshes), textures_(textures) {}

WorldPainter::~WorldPainter() {
    glDeleteTextures(1, &dot_);
}

// The lit mode shows that the sources build; the others are built when a mesh first needs them, so
// that start-up compiles only what the first frame draws.
bool WorldPainter::build(std::string& error) {
    if (!programs_[kLitMode].build(kVertex, fragmentOfMode(kLitMode).c_str(), error)) return false;
    built_[kLitMode] = Built::Yes;
    dot_ = makeDot();
    return true;
}

GlProgram* WorldPainter::programOf(int mode) {
    if (built_[mode] == Built::NotYet) {
        std::string error;
        built_[mode] =
            programs_[mode].build(kVertex, fragmentOfMode(mode).c_str(), error) ? Built::Yes : Built::Failed;
        if (built_[mode] == Built::Failed)
            log::error("WorldPainter: a shading mode does not build: " + error);
    }
    if (built_[mode] == Built::Failed) return nullptr;
    GlProgram& program = programs_[mode];
    program.use();
    if (uniformsOfFrame_[mode] != frames_) {  // the camera and the light, once a frame
        uniformsOfFrame_[mode] = frames_;
        const Vec3 light = glm::normalize(Vec3{-0.35f, 1.0f, -0.5f});
        glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
        glUniform3f(program.uniform("uLight"), light.x, light.y, light.z);
        glUniform3f(program.uniform("uEye"), eye_.x, eye_.y, eye_.z);
    }
    return &program;
}

void WorldPainter::collect(Engine& engine) {
    opaque_.clear();
    blended_.clear();
    sprites_.clear();
    effects_.clear();
    for (GameObject* object : engine.world().allObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (auto* mesh = dynamic_cast<MeshRenderer*>(component.get())) {
                const auto& material = mesh->sharedMaterial();
                (material && material->color().a < 0.999f ? blended_ : opaque_).push_back(mesh);
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(component.get())) {
                sprites_.push_back(sprite);
            } else if (auto* effect = dynamic_cast<ParticleSystem*>(component.get());
                       effect && effect->isPlaying()) {
                effects_.push_back(effect);
            }
        }
    }
    std::stable_sort(sprites_.begin(), sprites_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
}

// Opaque meshes hide what lies behind them, so drawing the nearest first lets the depth test skip the
// shading of every hidden pixel: above all the ground, which fills the screen and is drawn last. The
// order is stable, so meshes at one depth keep the order they had.
void WorldPainter::orderOpaqueNearestFirst(const Camera& camera) {
    const glm::mat4 view = camera.viewMatrix();
    byDepth_.clear();
    for (MeshRenderer* mesh : opaque_) {
        const Vec3 centre = mesh->bounds().center;
        byDepth_.emplace_back(-(view * glm::vec4(centre, 1.0f)).z, mesh);
    }
    std::stable_sort(byDepth_.begin(), byDepth_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < byDepth_.size(); ++i) opaque_[i] = byDepth_[i].second;
}

// Meshes that have not moved since the last frame are drawn first, the others over them. While the
// settled ones and the camera stay as they are (the ground and the scenery, most frames), their
// picture and depth are copied from the frame before instead of being shaded again, and the copy
// covers the whole frame, so nothing is cleared; they are kept once they have stood still for two
// frames, so a shaking camera does not copy for nothing.
void WorldPainter::drawOpaque(const GlTarget& target) {
    splitSettled();
    const std::uint64_t key = settledKey();
    const bool copyable = target.layersCopyable();
    if (copyable && settledLayer_.holds(key, target.width(), target.height())) {
        settledLayer_.restore(target.drawn().name());
    } else {
        clear();
        for (MeshRenderer* mesh : settled_) drawMesh(*mesh);
        if (copyable && key == lastSettledKey_) settledLayer_.keep(target.drawn(), key);
    }
    lastSettledKey_ = key;
    for (MeshRenderer* mesh : moving_) drawMesh(*mesh);
}

void WorldPainter::clear() const {
    glClearColor(sky_.r, sky_.g, sky_.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawStats().countFullScreenPass();
}

void WorldPainter::splitSettled() {
    settled_.clear();
    moving_.clear();
    poses_.clear();
    for (MeshRenderer* mesh : opaque_) {
        const std::uint64_t version = mesh->transform().worldVersion();
        poses_.emplace_back(mesh, version);
        const auto seen =
            std::lower_bound(lastPoses_.begin(), lastPoses_.end(), std::make_pair(mesh, std::uint64_t{0}),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        const bool still = seen != lastPoses_.end() && seen->first == mesh && seen->second == version;
        (still ? settled_ : moving_).push_back(mesh);
    }
    std::sort(poses_.begin(), poses_.end());
    std::swap(poses_, lastPoses_);
}

// Everything the settled layer's picture depends on: the camera, the sky's colour, and each settled
// mesh with its pose, its mesh and its material's colour and shading.
std::uint64_t WorldPainter::settledKey() const {
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    };
    mix(glm::value_ptr(viewProjection_), sizeof(float) * 16);
    mix(glm::value_ptr(eye_), sizeof(float) * 3);
    mix(&sky_, sizeof(sky_));
    for (const MeshRenderer* mesh : settled_) {
        const std::uint64_t version = mesh->transform().worldVersion();
        const Material* material = mesh->sharedMaterial().get();
        const auto* filter = mesh->gameObject().getComponent<MeshFilter>();
        const Mesh* shape = filter ? filter->sharedMesh().get() : nullptr;
        const std::uint64_t shapeVersion = shape ? shape->version() : 0;
        const Color color = material ? material->color() : Color::white();
        const int mode = modeOf(material);
        mix(&mesh, sizeof(mesh));
        mix(&version, sizeof(version));
        mix(&shape, sizeof(shape));
        mix(&shapeVersion, sizeof(shapeVersion));
        mix(&color, sizeof(color));
        mix(&mode, sizeof(mode));
    }
    return hash;
}

void WorldPainter::paint(Engine& engine, const Camera& camera, const GlTarget& target) {
    collect(engine);
    orderOpaqueNearestFirst(camera);
    viewProjection_ = camera.projectionMatrix() * camera.viewMatrix();
    eye_ = camera.transform().position();
    sky_ = camera.backgroundColor();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++frames_;
    // An opaque mesh is closed, so the faces turned away from the eye lie behind its others: not
    // drawing them spares their rasterizing (the undersides of the rings, as large as their tops). What
    // can be seen through shows its far side, and quads face either way. The meshes' front faces turn
    // clockwise on the screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    drawOpaque(target);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (MeshRenderer* mesh : blended_) drawMesh(*mesh);
    quads_.setTransform(viewProjection_);
    for (const SpriteRenderer* sprite : sprites_) drawSprite(*sprite);
    const Vec3 right = camera.transform().right();
    const Vec3 up = camera.transform().up();
    for (const ParticleSystem* effect : effects_)
        if (!effect->settings().glows) drawParticles(*effect, right, up);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // sparks and confetti glow over the ground
    for (const ParticleSystem* effect : effects_)
        if (effect->settings().glows) drawParticles(*effect, right, up);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void WorldPainter::drawMesh(MeshRenderer& renderer) {
    const auto* filter = renderer.gameObject().getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const GlMesh& mesh = meshes_.get(filter->sharedMesh());
    if (mesh.indexCount == 0) return;
    const Material* material = renderer.sharedMaterial().get();
    const Color color = material ? material->color() : Color::white();
    const glm::mat4& model = renderer.transform().localToWorld();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    GlProgram* program = programOf(modeOf(material));
    if (!program) return;
    glUniformMatrix4fv(program->uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(program->uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(program->uniform("uColor"), color.r, color.g, color.b, color.a);
    glBindVertexArray(mesh.vao);
    if (glDrawStats().counting) countMeshDraw(renderer);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

void WorldPainter::countMeshDraw(const MeshRenderer& renderer) const {
    const Bounds box = renderer.bounds();
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = box.center +
                     box.extents() * Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
    glDrawStats().countDraw(viewProjection_, corners, 8);
}

void WorldPainter::drawSprite(const SpriteRenderer& renderer) {
    const auto& sprite = renderer.sprite();
    if (!sprite || !sprite->texture()) return;
    const GLuint texture = textures_.get(sprite->texture());
    if (!texture) return;
    const Rect r = sprite->rect();
    const float ppu = std::max(sprite->pixelsPerUnit(), 1e-3f);
    const Vec2 half{r.width / ppu * 0.5f, r.height / ppu * 0.5f};
    const glm::mat4& model = renderer.transform().localToWorld();
    auto at = [&](float x, float y) { return Vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
    const auto w = static_cast<float>(sprite->texture()->width());
    const auto h = static_cast<float>(sprite->texture()->height());
    const float u0 = r.x / w, u1 = (r.x + r.width) / w, v0 = 1.0f - r.y / h, v1 = 1.0f - (r.y + r.height) / h;
    const Color c = renderer.color();
    auto vertex = [&](Vec3 p, float u, float v) {
        return QuadVertex{{p.x, p.y, p.z}, {u, v}, {c.r, c.g, c.b, c.a}};
    };
    const QuadVertex a = vertex(at(-half.x, -half.y), u0, v0), b = vertex(at(half.x, -half.y), u1, v0);
    const QuadVertex d = vertex(at(half.x, half.y), u1, v1), e = vertex(at(-half.x, half.y), u0, v1);
    scratch_.assign({a, b, d, a, d, e});
    quads_.draw(scratch_, texture);
}

void WorldPainter::drawParticles(const ParticleSystem& effect, Vec3 right, Vec3 up) {
    particles_.clear();
    simulateParticles(effect.settings(), effect.elapsedSincePlay(), effect.playCount(),
                      effect.transform().position(), particles_);
    scratch_.clear();
    for (const SimulatedParticle& p : particles_) {
        const Vec3 r = right * (p.size * 0.5f);
        const Vec3 u = up * (p.size * 0.5f);
        const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                 p.position - r + u};
        GlQuads::addQuad(scratch_, corners, p.color);
    }
    quads_.draw(scratch_, dot_);
}

}  // namespace engine

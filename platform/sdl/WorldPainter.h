#pragma once
// Draws the world through a camera: meshes with their material (lit "Standard", flat "Unlit", and the
// self-illuminated colour of emissive materials with a soft rim), then sprite renderers by sorting
// order, then the particles of every playing effect as camera-facing soft dots.
#include "platform/base/Math.h"
#include "platform/sdl/GlLayerCache.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/ParticleSimulation.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Camera;
class Engine;
class GlMeshCache;
class GlQuads;
class GlTarget;
class GlTextureCache;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
struct QuadVertex;

class WorldPainter {
  public:
    WorldPainter(GlQuads& quads, GlMeshCache& meshes, GlTextureCache& textures);
    ~WorldPainter();
    WorldPainter(const WorldPainter&) = delete;
    WorldPainter& operator=(const WorldPainter&) = delete;

    bool build(std::string& error);
    // Clears `target` to the camera's sky (unless a kept layer covers it) and draws the world into it.
    void paint(Engine& engine, const Camera& camera, const GlTarget& target);

  private:
    void collect(Engine& engine);
    void orderOpaqueNearestFirst(const Camera& camera);
    void drawOpaque(const GlTarget& target);
    void clear() const;
    void splitSettled();
    std::uint64_t settledKey() const;
    // The program of a shading mode, in use, with this frame's camera; null when it does not build.
    GlProgram* programOf(int mode);
    void drawMesh(MeshRenderer& renderer);
    void countMeshDraw(const MeshRenderer& renderer) const;
    void drawSprite(const SpriteRenderer& sprite);
    void drawParticles(const ParticleSystem& effect, Vec3 right, Vec3 up);

    GlQuads& quads_;
    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    static constexpr int kModes = 3;  // lit, unlit, self-illuminated
    static constexpr int kLitMode = 0;
    enum class Built { NotYet, Yes, Failed };
    GlProgram programs_[kModes];
    Built built_[kModes] = {Built::NotYet, Built::NotYet, Built::NotYet};
    std::uint64_t uniformsOfFrame_[kModes] = {0, 0, 0};  // the frame whose camera each program has
    std::uint64_t frames_ = 0;
    GLuint dot_ = 0;  // the soft round particle
    glm::mat4 viewProjection_{1.0f};
    Vec3 eye_{0.0f};
    Color sky_ = Color::black();
    std::vector<MeshRenderer*> opaque_;
    std::vector<std::pair<float, MeshRenderer*>> byDepth_;  // scratch of orderOpaqueNearestFirst
    // Opaque meshes whose world pose is the one of the last frame, the others, and the poses seen.
    std::vector<MeshRenderer*> settled_;
    std::vector<MeshRenderer*> moving_;
    std::vector<std::pair<const MeshRenderer*, std::uint64_t>> poses_;
    std::vector<std::pair<const MeshRenderer*, std::uint64_t>> lastPoses_;
    GlLayerCache settledLayer_;
    std::uint64_t lastSettledKey_ = 0;
    std::vector<MeshRenderer*> blended_;
    std::vector<const SpriteRenderer*> sprites_;
    std::vector<const ParticleSystem*> effects_;
    std::vector<SimulatedParticle> particles_;
    std::vector<QuadVertex> scratch_;
};

}  // namespace engine

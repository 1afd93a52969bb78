#pragma once
// The graphics card's copies of meshes and textures, uploaded once and again only when a mesh's
// version changes. Entries hold the source weakly: one whose mesh or texture is gone is dropped by
// the next sweep, and a new object at the same address never reuses a stale copy.
#include "platform/sdl/GlApi.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Mesh;
class Texture;

struct GlMesh {
    GLuint vao = 0;
    GLsizei indexCount = 0;
};

class GlMeshCache {
  public:
    ~GlMeshCache();
    // The uploaded mesh; indexCount 0 for a mesh that is not valid.
    const GlMesh& get(const std::shared_ptr<Mesh>& mesh);
    void sweep();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        std::uint64_t version = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GlMesh mesh;
    };
    static void upload(const Mesh& mesh, Entry& entry);
    static void release(Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries_;
};

class GlTextureCache {
  public:
    ~GlTextureCache();
    // 0 for an empty texture.
    GLuint get(const std::shared_ptr<Texture>& texture);
    void sweep();

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        GLuint name = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
};

// An RGBA texture from bytes (rows from the top), linear filtering, clamped edges.
GLuint uploadRgbaTexture(int width, int height, const std::uint8_t* rgba);

}  // namespace engine

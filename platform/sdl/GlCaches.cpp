/*
 * Uploads meshes and textures to OpenGL on first use and hands back the same GL objects while the
 * source stays the same. Entries are found by the source's address but hold only a weak reference,
 * so the caches keep no source alive and can tell a new object at a reused address from the old
 * one. sweep() frees the GL objects of sources that are gone. The GL context must be current for
 * uploads, sweeps and destruction.
 */
#include "platform/sdl/GlCaches.h"

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <vector>

namespace engine {

namespace {

// One interleaved vertex of ten floats: 40 bytes, with the normal at byte 12 and the colour at 24.
// The attribute pointers in upload() must match any change here.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
};

template <class Map, class Release>
void dropExpired(Map& entries, Release release) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.source.expired()) {
            // Releasing comes before erasing, which destroys the entry that holds the GL names.
            release(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

GLuint uploadRgbaTexture(int width, int height, const std::uint8_t* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GlMeshCache::~GlMeshCache() {
    for (auto& [key, entry] : entries_) release(entry);
}

void GlMeshCache::release(Entry& entry) {
    glDeleteVertexArrays(1, &entry.mesh.vao);
    glDeleteBuffers(1, &entry.vbo);
    glDeleteBuffers(1, &entry.ibo);
}

const GlMesh& GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    Entry& entry = entries_[mesh.get()];
    // A new entry has an empty reference, so it counts as stale too.
    const bool stale = entry.source.lock() != mesh;
    if (stale || entry.version != mesh->version() || entry.mesh.vao == 0) {
        // GL names are made once per entry; later versions refill the same buffers.
        if (entry.mesh.vao == 0) {
            glGenVertexArrays(1, &entry.mesh.vao);
            glGenBuffers(1, &entry.vbo);
            glGenBuffers(1, &entry.ibo);
        }
        entry.source = mesh;
        entry.version = mesh->version();
        upload(*mesh, entry);
    }
    return entry.mesh;
}

void GlMeshCache::upload(const Mesh& mesh, Entry& entry) {
    // Set to 0 first, so an invalid mesh leaves nothing to draw. get() has already noted the
    // version, so the upload is not tried again until the mesh changes.
    entry.mesh.indexCount = 0;
    if (!mesh.isValid()) return;
    std::vector<Vertex> vertices(mesh.vertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3 p = mesh.positions()[i];
        const Vec3 n = mesh.normals().empty() ? Vec3{0, 1, 0} : mesh.normals()[i];
        const Color c = mesh.colors().empty() ? Color::white() : mesh.colors()[i];
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}};
    }
    glBindVertexArray(entry.mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Unbinding keeps later index buffer bindings from altering this vertex array.
    glBindVertexArray(0);
    entry.mesh.indexCount = static_cast<GLsizei>(mesh.indices().size());
}

void GlMeshCache::sweep() {
    dropExpired(entries_, [](Entry& entry) { release(entry); });
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.name);
}

GLuint GlTextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->isEmpty()) return 0;
    Entry& entry = entries_[texture.get()];
    // Texture has no setters for its pixels, so comparing identity is enough and no version is
    // needed.
    if (entry.source.lock() != texture) {
        // Reached when a new texture took a dead one's address before a sweep; the old GL texture
        // would leak otherwise.
        if (entry.name) glDeleteTextures(1, &entry.name);
        entry.source = texture;
        entry.name = uploadRgbaTexture(texture->width(), texture->height(), texture->pixels().data());
    }
    return entry.name;
}

void GlTextureCache::sweep() {
    dropExpired(entries_, [](Entry& entry) { glDeleteTextures(1, &entry.name); });
}

}  // namespace engine

/*
 * Draws triangle lists built on the CPU through one shader program and one vertex buffer.
 * addRect() and addQuad() append six vertices each to a caller's list, setTransform() sets the
 * matrix that holds until its next call, and draw() uploads the list and draws it at once. build()
 * must have succeeded first. Untextured drawings use a 1×1 white texture, so the same shader
 * serves both kinds.
 */
#include "platform/sdl/GlQuads.h"

#include "platform/sdl/GlCaches.h"
#include "platform/sdl/GlDrawStats.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
})";

// With rounding, d is the signed distance in pixels from the rounded edge, negative inside, and
// alpha fades over the one pixel around it. For half width 50, half height 20 and radius 10, a
// pixel 50 to the right of the centre has q (10, -10), so d is 0 and half its alpha stays; at
// 49.5, d is -0.5 and all of it stays.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uBox;     // centre x, y and half width, height in framebuffer pixels
uniform float uRadius; // below 0: no rounding
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (uRadius >= 0.0) {
        vec2 q = abs(gl_FragCoord.xy - uBox.xy) - uBox.zw + vec2(uRadius);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
})";

}  // namespace

GlQuads::~GlQuads() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &white_);
}

bool GlQuads::build(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so both are
    // bound before the layout is described.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = uploadRgbaTexture(1, 1, white);
    // One texel reads the same filtered or not, and a software rasterizer samples it four times as
    // fast unfiltered over the panels' every pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void GlQuads::draw(const std::vector<QuadVertex>& triangles, GLuint texture, RoundClip clip) {
    if (triangles.empty()) return;
    program_.use();
    glUniformMatrix4fv(program_.uniform("uMvp"), 1, GL_FALSE, glm::value_ptr(mvp_));
    glUniform1i(program_.uniform("uTexture"), 0);
    const Vec2 centre = clip.box.center();
    glUniform4f(program_.uniform("uBox"), centre.x, centre.y, clip.box.width * 0.5f, clip.box.height * 0.5f);
    glUniform1f(program_.uniform("uRadius"), clip.radius);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    glBindVertexArray(vao_);
    // Binding the vertex array does not bring back the GL_ARRAY_BUFFER binding, and glBufferData
    // fills whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(QuadVertex)),
                 triangles.data(), GL_STREAM_DRAW);
    if (glDrawStats().counting) countDraw(triangles);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    glBindVertexArray(0);
}

void GlQuads::countDraw(const std::vector<QuadVertex>& triangles) {
    corners_.clear();
    for (const QuadVertex& v : triangles) corners_.emplace_back(v.position[0], v.position[1], v.position[2]);
    glDrawStats().countDraw(mvp_, corners_.data(), corners_.size());
}

// With the default uvs the lower edge gets v 1, the last row of an image stored from the top, so
// pictures stand upright.
void GlQuads::addRect(std::vector<QuadVertex>& out, Rect r, Color c, Vec2 uvMin, Vec2 uvMax) {
    const QuadVertex a{{r.x, r.y, 0}, {uvMin.x, uvMin.y}, {c.r, c.g, c.b, c.a}};
    const QuadVertex b{{r.x + r.width, r.y, 0}, {uvMax.x, uvMin.y}, {c.r, c.g, c.b, c.a}};
    const QuadVertex d{{r.x, r.y + r.height, 0}, {uvMin.x, uvMax.y}, {c.r, c.g, c.b, c.a}};
    const QuadVertex e{{r.x + r.width, r.y + r.height, 0}, {uvMax.x, uvMax.y}, {c.r, c.g, c.b, c.a}};
    out.insert(out.end(), {a, b, e, a, e, d});
}

// The corners go round the quad from the image's lower left: p[0] gets uv (0, 1) and p[2],
// opposite, (1, 0). The triangles 0-1-2 and 0-2-3 share that diagonal.
void GlQuads::addQuad(std::vector<QuadVertex>& out, const Vec3 p[4], Color c) {
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    QuadVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y, p[i].z}, {uv[i][0], uv[i][1]}, {c.r, c.g, c.b, c.a}};
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

}  // namespace engine

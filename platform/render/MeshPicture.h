#pragma once
// Draws a mesh into a picture in software, the same with or without a window: the mesh is turned by
// the view's rotation and seen from the front (looking along +z, y up, x to the right), fitted into a
// square picture with a margin, depth-tested, lit as the renderer lights its lit surfaces (one light
// from above, an ambient share, a little shine) and edge-smoothed by supersampling. What the mesh does
// not cover stays transparent, so the picture sits on whatever is beneath it. Lists of things the
// player can pick (guns) show pictures made this way from the things' own meshes.
#include "platform/base/Math.h"

#include <memory>
#include <string>

namespace engine {

class Mesh;
class Texture;

struct MeshPictureView {
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // turns the mesh before it is seen from the front
    Color tint = Color::white();            // multiplies the mesh's vertex colours
    int size = 128;                         // width and height in pixels
    float margin = 0.06f;                   // share of the size left empty on each side
};

// A valid mesh gives its picture; an invalid or empty one a transparent picture of the same size.
std::shared_ptr<Texture> renderMeshPicture(const Mesh& mesh, const MeshPictureView& view, std::string name);

}  // namespace engine

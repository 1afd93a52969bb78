#pragma once
// The gun list's pictures, one per gun name: each gun's first mesh, drawn by the engine's
// mesh-to-picture drawing from the gun screen's direction in the gun's owned tint. A picture is made
// the first time the list asks for it and kept: the same pictures come out in the window and headless.
#include <map>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace scenes {

class GunPictures {
  public:
    static constexpr int kPictureSize = 160;  // pixels

    // The picture of the gun of that name in the registry's gun list; nullptr when there is no such
    // gun or it has no mesh.
    std::shared_ptr<engine::Sprite> picture(const std::string& name);

  private:
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> made_;
};

}  // namespace scenes

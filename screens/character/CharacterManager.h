#pragma once
// The controller of the "Character" scene: it clones every gun as a preview under its holder, shows
// only the previewed gun and tells the gun screen which gun that is. Previewing never changes the
// selected gun. The newest manager wins: one that wakes while an older one lives destroys the older
// one's object and takes its place.
#include "platform/core/Component.h"

#include <string>
#include <vector>

class CharacterController;

namespace engine {
class Transform;
}

class CharacterManager : public engine::Component {
  public:
    static CharacterManager* Instance() { return instance_; }

    engine::Transform* charactersTrans = nullptr;            // scene data: holder of the previews
    std::vector<CharacterController*> listCharacterControl;  // the previews, in gun-list order

    // Previews the gun of that name (exact match) and hides every other preview.
    void OnSelectedCharacter(const std::string& charName);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void ClonePreviews();
    void ShowPreview(CharacterController& preview);

    static CharacterManager* instance_;
};

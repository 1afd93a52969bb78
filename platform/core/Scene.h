#pragma once
// A loaded scene: its name and its root objects in sibling order.
#include <string>
#include <vector>

namespace engine {

class Transform;

class Scene {
  public:
    explicit Scene(std::string name, bool persistent = false)
        : name_(std::move(name)), persistent_(persistent) {
        roots_.reserve(kRootsUpFront);
    }

    const std::string& name() const { return name_; }
    bool isPersistent() const { return persistent_; }  // holds the objects kept alive across loads
    std::vector<Transform*>& roots() { return roots_; }
    const std::vector<Transform*>& roots() const { return roots_; }

  private:
    // Objects come and go at the root during play (a collected coin flies off its piece there): room
    // for them from the start, so that play does not grow the list.
    static constexpr std::size_t kRootsUpFront = 256;

    std::string name_;
    bool persistent_;
    std::vector<Transform*> roots_;
};

}  // namespace engine

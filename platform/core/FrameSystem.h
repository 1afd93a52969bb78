#pragma once
// A system of a module above the core that the frame loop steps: the UI's pointer events once per frame
// before the fixed steps, physics in every fixed step. The core knows these systems only through this
// interface; whoever assembles the engine hands them in (see FrameSystems in Engine.h).
namespace engine {

class Input;

class FrameSystem {
  public:
    virtual ~FrameSystem() = default;

    virtual void processInput(const Input&) {}
    virtual void fixedStep(float) {}
};

}  // namespace engine

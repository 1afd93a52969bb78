#pragma once
// Something that finishes later (a scene load, an HTTP request) and that a frame task can wait for.

namespace engine {

class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;  // 0..1
};

}  // namespace engine

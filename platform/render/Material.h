#pragma once
// How a surface looks: the shader it is drawn with (looked up by name by the renderer, which falls back
// to its plain shader for an unknown name), a main colour, an optional texture and whether it is
// self-illuminated. Copyable: a renderer may take its own copy (see MeshRenderer::material()).
#include "platform/base/Math.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

class Material {
  public:
    explicit Material(std::string shaderName) : name_(shaderName), shaderName_(std::move(shaderName)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& shaderName() const { return shaderName_; }

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // Self-illuminated surfaces show their colour at full strength whatever the lighting.
    bool emission() const { return emission_; }
    void setEmission(bool emission) { emission_ = emission; }

  private:
    std::string name_;  // starts as the shader's name
    std::string shaderName_;
    Color color_ = Color::white();
    std::shared_ptr<Texture> texture_;
    bool emission_ = false;
};

}  // namespace engine

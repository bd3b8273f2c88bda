#pragma once

#include <map>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/image/Image.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

// How one use of a picture is sampled; the same picture may be sampled differently elsewhere.
struct Sampling {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
  friend bool operator==(const Sampling&, const Sampling&) = default;
};

// A picture bound to a shader property. The picture is not owned: it is shown by identity, so
// pointing the slot at another picture rebinds, and painting into the same picture shows on the
// next frame.
struct TextureSlot {
  Image* image = nullptr;
  Sampling sampling;
};

// Named shader properties. Materials hold them; a property block on a renderer overrides them for
// that renderer alone.
struct PropertySet {
  std::map<std::string, TextureSlot> textures;
  std::map<std::string, glm::vec4> colors;
  std::map<std::string, float> floats;
  std::map<std::string, glm::vec4> vectors;

  void setTexture(const std::string& name, Image* image, Sampling sampling = {}) {
    textures[name] = {image, sampling};
  }
  void setColor(const std::string& name, glm::vec4 c) { colors[name] = c; }
  void setFloat(const std::string& name, float v) { floats[name] = v; }
  void setVector(const std::string& name, glm::vec4 v) { vectors[name] = v; }

  std::optional<TextureSlot> texture(const std::string& name) const;
  std::optional<glm::vec4> color(const std::string& name) const;
  std::optional<float> getFloat(const std::string& name) const;
  std::optional<glm::vec4> vector(const std::string& name) const;
  bool empty() const {
    return textures.empty() && colors.empty() && floats.empty() && vectors.empty();
  }
};

using MaterialPropertyBlock = PropertySet;

// Render queues: below kTransparentQueue draws opaque, front to back; from it on, blended, back to
// front.
inline constexpr int kOpaqueQueue = 2000;
inline constexpr int kTransparentQueue = 3000;

struct Material {
  std::string shader = "unlit";
  PropertySet properties;
  // Nothing: the shader's own queue ("transparent" draws in kTransparentQueue, the rest opaque).
  std::optional<int> renderQueue;

  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
  int queue() const;
};

// Common property names.
inline constexpr const char* kBaseMap = "_BaseMap";
inline constexpr const char* kBaseColor = "_BaseColor";
inline constexpr const char* kBaseMapST = "_BaseMap_ST";
inline constexpr const char* kPaintSurface = "render_texture";
inline constexpr const char* kReliefLayer = "Nor";
inline constexpr const char* kDryingLayer = "Texture2D_a3d613f4f88749d2987689b189d1772a";

}  // namespace engine

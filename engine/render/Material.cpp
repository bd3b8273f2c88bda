/*
 * Looks up named shader properties, turning an absent name into nothing so that a caller can try
 * the next source, and picks the queue that places a material in the draw order.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {

template <class T>
std::optional<T> find(const std::map<std::string, T>& table, const std::string& name) {
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace

std::optional<TextureSlot> PropertySet::texture(const std::string& name) const {
  return find(textures, name);
}
std::optional<glm::vec4> PropertySet::color(const std::string& name) const {
  return find(colors, name);
}
std::optional<float> PropertySet::getFloat(const std::string& name) const {
  return find(floats, name);
}
std::optional<glm::vec4> PropertySet::vector(const std::string& name) const {
  return find(vectors, name);
}

int Material::queue() const {
  // An explicit queue wins over the shader's name: a "transparent" material set to 2500 sorts
  // ahead of those at 3000.
  if (renderQueue) return *renderQueue;
  return shader == "transparent" ? kTransparentQueue : kOpaqueQueue;
}

}  // namespace engine

#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// What an unset texture property samples as.
enum class DefaultTexture { White, Clear, Grey };

// One of our shaders: GLSL 330 core sources and the values of properties a material leaves unset.
struct ShaderSource {
  std::string name;
  const char* vertex;
  const char* fragment;
  bool blended = false;  // alpha blended, no depth write
  std::map<std::string, DefaultTexture> textures;
  std::map<std::string, glm::vec4> vectors;
  std::map<std::string, float> floats;
};

// "unlit", "lit", "transparent", "case" for meshes, and "ui" for screen-space quads and text.
const std::vector<ShaderSource>& builtinShaders();

}  // namespace engine

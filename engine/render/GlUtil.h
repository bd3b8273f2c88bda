#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/image/Image.h"

namespace engine::gl {

// Logs and returns false when GL reported an error since the last check.
bool check(const char* what);

// 0 on failure (logged with the compiler's message).
GLuint compileProgram(const std::string& name, const char* vertexSource,
                      const char* fragmentSource);

// Reads the colour of the bound read framebuffer into a picture, top row first.
Image readPixels(int width, int height);

}  // namespace engine::gl

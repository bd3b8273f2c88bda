/*
 * Wraps OpenGL work that needs error handling: building a program from two sources, checking for
 * errors and reading the framebuffer back as a picture. The calls need a current GL context.
 * Problems are logged, and a failed build gives 0 with its partial objects deleted.
 */
#include "engine/render/GlUtil.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::gl {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log, hence the minimum
  // of one character.
  std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text;
}

GLuint compileStage(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  logError("shader '{}': {} stage does not compile: {}", name,
           stage == GL_VERTEX_SHADER ? "vertex" : "fragment", infoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

bool check(const char* what) {
  GLenum error = glGetError();
  if (error == GL_NO_ERROR) return true;
  logError("GL error 0x{:x} in {}", error, what);
  // GL can hold several error flags; draining them keeps old errors from being blamed on the next
  // checked call.
  while (glGetError() != GL_NO_ERROR) {
  }
  return false;
}

GLuint compileProgram(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
  GLuint vs = compileStage(name, GL_VERTEX_SHADER, vertexSource);
  // Compiled even if the vertex stage failed, so one run logs the errors of both.
  GLuint fs = compileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect at link time, so they must be bound before it; vertex data then uses
    // slots 0 to 3 in every program.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_normal");
    glBindAttribLocation(program, 2, "a_uv");
    glBindAttribLocation(program, 3, "a_color");
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      logError("shader '{}' does not link: {}", name, infoLog(program, true));
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader still attached is only marked here and goes away with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

Image readPixels(int width, int height) {
  Image image(width, height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  check("reading pixels");
  // GL rows start at the bottom; pictures start at the top.
  for (int y = 0; y < height / 2; ++y) {
    // With height 5, rows 0 and 4 swap, then 1 and 3, and the middle row stays.
    std::swap_ranges(image.row(y), image.row(y) + width, image.row(height - 1 - y));
  }
  image.clearDirty();
  return image;
}

}  // namespace engine::gl

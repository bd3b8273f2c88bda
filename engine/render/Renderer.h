#pragma once

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/geometry/Mesh.h"
#include "engine/image/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Window;

// One mesh to draw. Nothing is owned: mesh, material and block must live until end().
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.0f};
  const MaterialPropertyBlock* properties = nullptr;  // overrides the material for this item
  std::optional<int> renderQueue;                     // overrides the material's queue
  int order = 0;                                      // within a queue, lower draws first
};

enum class FillOrigin { Bottom, Right, Top, Left };

// A screen-space rectangle in pixels of the camera's viewport, origin at the top left.
struct ScreenQuad {
  glm::vec2 position{0.0f};  // top left
  glm::vec2 size{0.0f};
  glm::vec4 color{1.0f};
  Image* image = nullptr;  // none: plain colour
  // Part of the picture shown: x, y, width, height in 0..1, (0, 0) at its bottom left.
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  Sampling sampling;
  // Radial fill: the part of a full turn shown, starting at the origin side.
  float fill = 1.0f;
  FillOrigin fillOrigin = FillOrigin::Bottom;
  bool fillClockwise = true;
  // Nine-slice: picture pixels at the left, top, right and bottom edges drawn unstretched.
  glm::vec4 border{0.0f};
};

// Text in a box whose top left is position; lines are aligned within boxWidth.
struct TextDraw {
  std::string text;
  glm::vec2 position{0.0f};
  float boxWidth = 0.0f;
  float size = 24.0f;  // pixel height
  glm::vec4 color{1.0f};
  TextAlign align = TextAlign::Left;
};

struct FrameStats {
  int drawCalls = 0;
  int itemsSkipped = 0;  // items with no mesh, material or known shader
};

// Draws frames into the window or an off-screen target:
//   begin(camera); submit(...) / submitQuad(...) / submitText(...); end();
// end() draws opaque items front to back, then transparent ones back to front, then the 2D items
// in the order given. Needs the window's GL context current; the window must outlive it.
class Renderer {
 public:
  // Nothing when a shader does not build (logged).
  static std::unique_ptr<Renderer> create(Window& window);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void setLight(const DirectionalLight& light) { light_ = light; }
  const DirectionalLight& light() const { return light_; }

  void begin(const Camera& camera);
  void submit(const DrawItem& item);
  void submitQuad(const ScreenQuad& quad);
  void submitText(const TextDraw& text);
  void end();

  // Renders the items through the camera into an off-screen picture of the given size, top row
  // first. Nothing inside a frame or when the target cannot be made (logged).
  std::optional<Image> capture(const Camera& camera, int width, int height,
                               std::span<const DrawItem> items);

  // Text metrics in pixels; zero when no font could be loaded.
  TextSize measureText(std::string_view text, float size);
  void setFont(std::unique_ptr<Font> font) { font_ = std::move(font); }

  TextureCache& textures() { return textures_; }
  MeshCache& meshes() { return meshes_; }
  const FrameStats& stats() const { return stats_; }

 private:
  struct Program;
  struct Prepared;
  using Overlay = std::variant<ScreenQuad, TextDraw>;

  explicit Renderer(Window& window);
  bool buildPrograms();
  const Program* program(const std::string& name) const;
  Font* font();
  glm::ivec2 targetSize() const;
  void drawItems(const glm::mat4& view, const glm::mat4& viewProj);
  void drawItem(const Program& program, const DrawItem& item, const glm::mat4& viewProj);
  void bindProperties(const Program& program, const DrawItem& item);
  void drawOverlays(glm::vec2 screen);
  void drawTriangles(const std::vector<float>& vertices, Image* image, const Sampling& sampling,
                     const ScreenQuad* fill);

  Window& window_;
  std::vector<std::unique_ptr<Program>> programs_;
  TextureCache textures_;
  MeshCache meshes_;
  std::unique_ptr<Font> font_;
  bool fontFailed_ = false;
  Image white_{1, 1, {255, 255, 255, 255}};
  Image clear_{1, 1, {0, 0, 0, 0}};
  Image grey_{1, 1, {128, 128, 128, 255}};
  unsigned uiVao_ = 0, uiVbo_ = 0;
  std::unique_ptr<RenderTarget> captureTarget_;
  std::set<std::string> unknownShaders_;  // reported once each

  DirectionalLight light_;
  Camera camera_;
  bool inFrame_ = false;
  std::vector<DrawItem> items_;
  std::vector<Overlay> overlays_;
  FrameStats stats_;
};

}  // namespace engine

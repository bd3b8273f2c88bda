/*
 * Collects draw items and screen overlays between begin and end, then draws them in one go into
 * the window or the camera's target. end sets the viewport and clears, drawItems sorts and draws
 * the meshes, and drawOverlays paints quads and texts over them. Submitted items hold pointers to
 * meshes, materials and blocks that are read in end, so these must live until then. Uniforms are
 * located once at creation, while material values are resolved for each draw. capture runs a whole
 * frame of its own and so cannot be nested in one.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Log.h"
#include "engine/render/GlUtil.h"
#include "engine/render/Shaders.h"
#include "engine/render/Window.h"

namespace engine {

// One linked shader with its uniform locations. A location stays -1 when the shader does not use
// that uniform, and GL ignores writes to -1, so drawing code sets them without asking.
struct Renderer::Program {
  const ShaderSource* source = nullptr;
  GLuint id = 0;
  struct Uniform {
    std::string name;
    GLenum type = 0;
    GLint location = -1;
    int unit = 0;
  };
  std::vector<Uniform> properties;  // everything a material may set
  GLint model = -1, viewProj = -1, normalMatrix = -1, lightDir = -1, lightColor = -1, ambient = -1,
        cameraPos = -1, screen = -1, fill = -1, fillStart = -1, fillClockwise = -1, texture = -1;
};

namespace {

// Interleaved 2D vertex: position xyz, local xyz (quad space for radial fill), uv, rgba.
constexpr int kUiFloats = 3 + 3 + 2 + 4;

// The renderer sets u_ uniforms itself, so buildPrograms leaves them out of the material's list,
// samplers aside.
bool isEngineUniform(const std::string& name) {
  return name.rfind("u_", 0) == 0;
}

// Start angle in radians. The table is indexed by the enumerator's number, so its order must match
// FillOrigin: number 0 gives -pi/2, number 3 gives pi.
float fillStart(FillOrigin origin) {
  constexpr float kHalfPi = 1.57079632679f;
  constexpr std::array<float, 4> angles = {-kHalfPi, 0.0f, kHalfPi, 2.0f * kHalfPi};
  return angles[static_cast<size_t>(origin)];
}

// Cut points along one axis for a nine-slice: screen positions and matching texture coordinates.
struct Cuts {
  // Equally long: 2 entries without borders, 4 with them; neighbouring entries bound one strip.
  std::vector<float> pos, tex;
};

// Borders keep their pixel size while the middle stretches. A quad from 0 to 100 with edges 10 and
// 20 and a 40-texel picture (texel 0.025, t from 0 to 1) gives pos 0, 10, 80, 100 and tex 0, 0.25,
// 0.5, 1.
Cuts cuts(float p0, float p1, float t0, float t1, float edge0, float edge1, float texel) {
  if (edge0 <= 0.0f && edge1 <= 0.0f) return {{p0, p1}, {t0, t1}};
  // Edges shrink together when the quad is smaller than both.
  float span = p1 - p0, sum = edge0 + edge1;
  // Edges 10 and 20 on a span of 15 give k 0.5: they take 5 and 10 and the middle vanishes. The
  // texture insets are not scaled, so the whole border picture is squeezed in.
  float k = sum > span && sum > 0.0f ? span / sum : 1.0f;
  // Vertically t falls from top to bottom, so the insets have to follow its direction.
  float dir = t1 >= t0 ? 1.0f : -1.0f;
  return {{p0, p0 + edge0 * k, p1 - edge1 * k, p1},
          {t0, t0 + dir * edge0 * texel, t1 - dir * edge1 * texel, t1}};
}

void pushVertex(std::vector<float>& out, glm::vec2 p, glm::vec2 local, glm::vec2 uv, glm::vec4 c) {
  // Must write kUiFloats values in the order of the attribute layout in create.
  out.insert(out.end(), {p.x, p.y, 0.0f, local.x, local.y, 0.0f, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Two triangles; local coordinates run -1..1 over the whole quad, y up.
void pushRect(std::vector<float>& out, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
              glm::vec4 color, glm::vec2 centre, glm::vec2 half) {
  auto local = [&](glm::vec2 p) {
    // Measured from the whole quad's centre, so the pieces of a sliced quad share one coordinate
    // system for the radial fill. The floor avoids dividing by zero for a quad without size.
    glm::vec2 l = (p - centre) / glm::max(half, glm::vec2(1e-6f));
    return glm::vec2(l.x, -l.y);
  };
  // The corners go round from the top left: top right, bottom right, bottom left. The two
  // triangles share the diagonal a to c.
  glm::vec2 a = p0, b = {p1.x, p0.y}, c = p1, d = {p0.x, p1.y};
  glm::vec2 ua = uv0, ub = {uv1.x, uv0.y}, uc = uv1, ud = {uv0.x, uv1.y};
  pushVertex(out, a, local(a), ua, color);
  pushVertex(out, b, local(b), ub, color);
  pushVertex(out, c, local(c), uc, color);
  pushVertex(out, a, local(a), ua, color);
  pushVertex(out, c, local(c), uc, color);
  pushVertex(out, d, local(d), ud, color);
}

std::vector<float> quadVertices(const ScreenQuad& q) {
  glm::vec2 p0 = q.position, p1 = q.position + q.size;
  // Screen y runs down, v runs up: the quad's top edge shows the uv rect's top.
  float u0 = q.uvRect.x, u1 = q.uvRect.x + q.uvRect.z;
  float vTop = q.uvRect.y + q.uvRect.w, vBottom = q.uvRect.y;
  float texelU = q.image ? 1.0f / q.image->width() : 0.0f;
  float texelV = q.image ? 1.0f / q.image->height() : 0.0f;
  // The border is read as x left, y top, z right, w bottom, each counted both in screen units and
  // in texels.
  Cuts xs = cuts(p0.x, p1.x, u0, u1, q.border.x, q.border.z, texelU);
  Cuts ys = cuts(p0.y, p1.y, vTop, vBottom, q.border.y, q.border.w, texelV);
  glm::vec2 centre = (p0 + p1) * 0.5f, half = q.size * 0.5f;
  std::vector<float> out;
  // One strip per axis gives 6 vertices, a full nine-slice 9 * 6 = 54.
  for (size_t j = 0; j + 1 < ys.pos.size(); ++j) {
    for (size_t i = 0; i + 1 < xs.pos.size(); ++i) {
      pushRect(out, {xs.pos[i], ys.pos[j]}, {xs.pos[i + 1], ys.pos[j + 1]}, {xs.tex[i], ys.tex[j]},
               {xs.tex[i + 1], ys.tex[j + 1]}, q.color, centre, half);
    }
  }
  return out;
}

}  // namespace

Renderer::Renderer(Window& window) : window_(window) {}

std::unique_ptr<Renderer> Renderer::create(Window& window) {
  std::unique_ptr<Renderer> r(new Renderer(window));
  // Returning early drops r, whose destructor deletes the programs built so far.
  if (!r->buildPrograms()) return nullptr;
  glGenVertexArrays(1, &r->uiVao_);
  glGenBuffers(1, &r->uiVbo_);
  glBindVertexArray(r->uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->uiVbo_);
  const GLsizei stride = kUiFloats * sizeof(float);
  // Component count and offset in floats for each attribute. The last one ends at 8 + 4 = 12,
  // which has to equal kUiFloats.
  const std::array<std::pair<int, int>, 4> layout = {{{3, 0}, {3, 3}, {2, 6}, {4, 8}}};
  for (GLuint i = 0; i < layout.size(); ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, layout[i].first, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(layout[i].second * sizeof(float)));
  }
  glBindVertexArray(0);
  if (!gl::check("creating the renderer")) return nullptr;
  return r;
}

Renderer::~Renderer() {
  // The GL context must still be current here.
  for (auto& p : programs_) glDeleteProgram(p->id);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiVbo_);
}

bool Renderer::buildPrograms() {
  for (const ShaderSource& source : builtinShaders()) {
    auto p = std::make_unique<Program>();
    // Kept as a pointer, so the built-in list has to outlive the renderer.
    p->source = &source;
    p->id = gl::compileProgram(source.name, source.vertex, source.fragment);
    if (!p->id) return false;
    GLint count = 0;
    glGetProgramiv(p->id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
      char name[256];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(p->id, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type, name);
      // Samplers get units in the order GL lists them, so two textures of one shader do not share
      // a unit.
      Program::Uniform u{name, type, glGetUniformLocation(p->id, name),
                         type == GL_SAMPLER_2D ? unit++ : 0};
      if (type == GL_SAMPLER_2D || !isEngineUniform(u.name)) p->properties.push_back(u);
    }
    p->model = glGetUniformLocation(p->id, "u_model");
    p->viewProj = glGetUniformLocation(p->id, "u_viewProj");
    p->normalMatrix = glGetUniformLocation(p->id, "u_normalMatrix");
    p->lightDir = glGetUniformLocation(p->id, "u_lightDir");
    p->lightColor = glGetUniformLocation(p->id, "u_lightColor");
    p->ambient = glGetUniformLocation(p->id, "u_ambient");
    p->cameraPos = glGetUniformLocation(p->id, "u_cameraPos");
    p->screen = glGetUniformLocation(p->id, "u_screen");
    p->fill = glGetUniformLocation(p->id, "u_fill");
    p->fillStart = glGetUniformLocation(p->id, "u_fillStart");
    p->fillClockwise = glGetUniformLocation(p->id, "u_fillClockwise");
    p->texture = glGetUniformLocation(p->id, "u_texture");
    programs_.push_back(std::move(p));
  }
  return true;
}

const Renderer::Program* Renderer::program(const std::string& name) const {
  for (const auto& p : programs_) {
    if (p->source->name == name) return p.get();
  }
  return nullptr;
}

Font* Renderer::font() {
  // A failed load is remembered, so it is not tried again for each text.
  if (!font_ && !fontFailed_) {
    font_ = Font::loadDefault();
    fontFailed_ = !font_;
  }
  return font_.get();
}

glm::ivec2 Renderer::targetSize() const {
  if (camera_.target) return {camera_.target->width(), camera_.target->height()};
  return {window_.width(), window_.height()};
}

void Renderer::begin(const Camera& camera) {
  if (inFrame_) logWarn("renderer: begin() inside a frame; the earlier frame is dropped");
  camera_ = camera;
  inFrame_ = true;
  items_.clear();
  overlays_.clear();
  // Reset here rather than in end, so the counts of a finished frame stay readable until the next
  // begin.
  stats_ = {};
  textures_.beginFrame();
}

void Renderer::submit(const DrawItem& item) {
  if (!inFrame_) {
    logWarn("renderer: draw item submitted outside a frame; ignored");
    return;
  }
  items_.push_back(item);
}

// Quads and texts share one list, so a later one covers an earlier one whatever its kind.
void Renderer::submitQuad(const ScreenQuad& quad) {
  if (inFrame_) overlays_.emplace_back(quad);
}

void Renderer::submitText(const TextDraw& text) {
  if (inFrame_) overlays_.emplace_back(text);
}

void Renderer::end() {
  if (!inFrame_) return;
  inFrame_ = false;
  glm::ivec2 size = targetSize();
  glBindFramebuffer(GL_FRAMEBUFFER, camera_.target ? camera_.target->framebuffer() : 0);
  const glm::vec4& vp = camera_.viewport;
  // The viewport is given in fractions of the target: (0.5, 0, 0.5, 1) on 800x600 gives x 400, y
  // 0, width 400, height 600, with y counted from the bottom as in GL.
  glm::ivec4 pixels(static_cast<int>(vp.x * size.x), static_cast<int>(vp.y * size.y),
                    static_cast<int>(vp.z * size.x), static_cast<int>(vp.w * size.y));
  glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
  // glClear ignores the viewport but obeys the scissor, so this confines the clear to the camera's
  // part of the target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
  // With depth writes off, glClear would leave the depth buffer as it was.
  glDepthMask(GL_TRUE);
  glClearColor(camera_.background.r, camera_.background.g, camera_.background.b,
               camera_.background.a);
  GLbitfield clear = (camera_.clearColor ? GL_COLOR_BUFFER_BIT : 0) |
                     (camera_.clearDepth ? GL_DEPTH_BUFFER_BIT : 0);
  if (clear) glClear(clear);

  float aspect = pixels.w > 0 ? static_cast<float>(pixels.z) / pixels.w : 1.0f;
  glm::mat4 view = camera_.view();
  drawItems(view, camera_.projectionMatrix(aspect) * view);
  // Overlays are scaled by the viewport's size, not the whole target's.
  drawOverlays(
      {static_cast<float>(std::max(pixels.z, 1)), static_cast<float>(std::max(pixels.w, 1))});

  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::check("drawing a frame");
}

void Renderer::drawItems(const glm::mat4& view, const glm::mat4& viewProj) {
  struct Keyed {
    const DrawItem* item;
    const Program* program;
    int queue;
    float depth;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items_.size());
  for (const DrawItem& item : items_) {
    const Program* p = item.material ? program(item.material->shader) : nullptr;
    // The "ui" program takes the overlay vertex layout, not a mesh's, so an item naming it is
    // skipped.
    if (!item.mesh || !p || p->source->name == "ui") {
      // insert reports true for a new name only, so a missing shader is logged once instead of
      // every frame.
      if (item.material && !p && unknownShaders_.insert(item.material->shader).second) {
        logError("renderer: no shader '{}'; items using it are not drawn", item.material->shader);
      }
      ++stats_.itemsSkipped;
      continue;
    }
    int queue = item.renderQueue.value_or(item.material->queue());
    // View space looks down -z, so negating gives a depth that grows away from the camera.
    // model[3] is the item's origin, and a large mesh is sorted by that point alone.
    float depth = -(view * item.model[3]).z;
    keyed.push_back({&item, p, queue, depth});
  }
  // Opaque front to back (fewer hidden pixels shaded), transparent back to front (blending).
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    // The item's order decides before depth does, and full ties keep their submission order.
    if (a.item->order != b.item->order) return a.item->order < b.item->order;
    return a.queue >= kTransparentQueue ? a.depth > b.depth : a.depth < b.depth;
  });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  for (const Keyed& k : keyed) {
    // Sorting goes by the queue alone, so a blended shader in queue 2000 blends but is still
    // sorted front to back.
    bool blended = k.program->source->blended || k.queue >= kTransparentQueue;
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
      glDisable(GL_BLEND);
    }
    // Blended items are tested against depth but do not write it, so one does not hide another
    // drawn after it.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);
    drawItem(*k.program, *k.item, viewProj);
  }
  glDepthMask(GL_TRUE);
}

void Renderer::drawItem(const Program& p, const DrawItem& item, const glm::mat4& viewProj) {
  const MeshCache::Buffers* buffers = meshes_.prepare(item.mesh);
  if (!buffers) {
    ++stats_.itemsSkipped;
    return;
  }
  glUseProgram(p.id);
  // The inverse transpose keeps normals perpendicular under uneven scaling: where x is scaled by
  // 2, the normal's x is scaled by 0.5.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glm::vec3 lightDir = glm::normalize(light_.direction);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir));
  glm::vec3 lightColor = light_.color * light_.intensity;
  glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light_.ambient));
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(camera_.position));
  bindProperties(p, item);
  glBindVertexArray(buffers->vao);
  glDrawElements(GL_TRIANGLES, buffers->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

// Each property comes from the item's block, else its material, else the shader's default.
void Renderer::bindProperties(const Program& p, const DrawItem& item) {
  // In order of precedence. The block may be null; the material is not, since drawItems has
  // skipped items without one.
  const PropertySet* sets[2] = {item.properties, &item.material->properties};
  auto lookup = [&](auto getter) -> decltype(getter(*sets[1])) {
    for (const PropertySet* s : sets) {
      if (!s) continue;
      // Tests whether a value is present, so a property set to 0 still counts as found.
      if (auto v = getter(*s)) return v;
    }
    return std::nullopt;
  };
  const ShaderSource& src = *p.source;
  for (const Program::Uniform& u : p.properties) {
    if (u.type == GL_SAMPLER_2D) {
      auto slot = lookup([&](const PropertySet& s) { return s.texture(u.name); });
      // A block slot with a null image still hides the material's slot: the default picture is
      // shown, with the block's sampling.
      Image* image = slot ? slot->image : nullptr;
      if (!image) {
        auto d = src.textures.find(u.name);
        DefaultTexture kind = d == src.textures.end() ? DefaultTexture::White : d->second;
        image = kind == DefaultTexture::White   ? &white_
                : kind == DefaultTexture::Clear ? &clear_
                                                : &grey_;
      }
      glActiveTexture(GL_TEXTURE0 + u.unit);
      glBindTexture(GL_TEXTURE_2D, textures_.prepare(image));
      // A sampler object overrides the texture's own filter and wrap, so one picture can be
      // sampled in two ways within a frame.
      glBindSampler(u.unit, textures_.sampler(slot ? slot->sampling : Sampling{}));
      glUniform1i(u.location, u.unit);
    } else if (u.type == GL_FLOAT) {
      auto v = lookup([&](const PropertySet& s) { return s.getFloat(u.name); });
      auto d = src.floats.find(u.name);
      glUniform1f(u.location, v.value_or(d == src.floats.end() ? 0.0f : d->second));
    } else if (u.type == GL_FLOAT_VEC4) {
      auto v = lookup([&](const PropertySet& s) {
        // Colours come before vectors within one set, but a block's vector still beats a
        // material's colour.
        auto c = s.color(u.name);
        return c ? c : s.vector(u.name);
      });
      auto d = src.vectors.find(u.name);
      glm::vec4 value = v.value_or(d == src.vectors.end() ? glm::vec4(0.0f) : d->second);
      glUniform4fv(u.location, 1, glm::value_ptr(value));
    }
  }
}

void Renderer::drawOverlays(glm::vec2 screen) {
  if (overlays_.empty()) return;
  const Program* ui = program("ui");
  // Lay out every text first: new glyphs may grow the atlas, and uvs need its final size.
  std::vector<std::vector<PlacedGlyph>> layouts(overlays_.size());
  Font* f = nullptr;
  for (size_t i = 0; i < overlays_.size(); ++i) {
    const auto* text = std::get_if<TextDraw>(&overlays_[i]);
    // Without a font the layout stays empty, and the drawing loop passes over that text.
    if (!text || !(f = font())) continue;
    layouts[i] = f->layout(text->text, text->size, text->align, text->boxWidth);
  }
  glUseProgram(ui->id);
  glUniform2f(ui->screen, screen.x, screen.y);
  // With the depth test off, list order alone decides which overlay is on top.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (size_t i = 0; i < overlays_.size(); ++i) {
    if (const auto* quad = std::get_if<ScreenQuad>(&overlays_[i])) {
      drawTriangles(quadVertices(*quad), quad->image, quad->sampling, quad);
      continue;
    }
    const auto& text = std::get<TextDraw>(overlays_[i]);
    if (layouts[i].empty()) continue;
    Image& atlas = font()->atlas();
    glm::vec2 texel(1.0f / atlas.width(), 1.0f / atlas.height());
    std::vector<float> vertices;
    for (const PlacedGlyph& g : layouts[i]) {
      glm::vec2 p0 = text.position + g.topLeft, p1 = p0 + g.size;
      // Atlas rows count from the top while v counts from the bottom: in an atlas 256 high, a
      // glyph at y 64 with height 16 spans v 0.75 down to 0.6875.
      glm::vec2 uv0(g.atlasRect.x * texel.x, 1.0f - g.atlasRect.y * texel.y);
      glm::vec2 uv1((g.atlasRect.x + g.atlasRect.w) * texel.x,
                    1.0f - (g.atlasRect.y + g.atlasRect.h) * texel.y);
      pushRect(vertices, p0, p1, uv0, uv1, text.color, (p0 + p1) * 0.5f, g.size * 0.5f);
    }
    drawTriangles(vertices, &atlas, Sampling{TextureFilter::Nearest, TextureWrap::Clamp}, nullptr);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::drawTriangles(const std::vector<float>& vertices, Image* image,
                             const Sampling& sampling, const ScreenQuad* fill) {
  if (vertices.empty()) return;
  const Program* ui = program("ui");
  // Texts pass no quad and get a fill of 1.
  glUniform1f(ui->fill, fill ? std::clamp(fill->fill, 0.0f, 1.0f) : 1.0f);
  glUniform1f(ui->fillStart, fill ? fillStart(fill->fillOrigin) : 0.0f);
  glUniform1f(ui->fillClockwise, fill && fill->fillClockwise ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.prepare(image ? image : &white_));
  glBindSampler(0, textures_.sampler(sampling));
  glUniform1i(ui->texture, 0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // New storage for each upload lets the driver keep the old one for a draw still reading it,
  // instead of waiting.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kUiFloats));
  ++stats_.drawCalls;
}

std::optional<Image> Renderer::capture(const Camera& camera, int width, int height,
                                       std::span<const DrawItem> items) {
  // begin would clear the lists of the frame under way.
  if (inFrame_) {
    logError("renderer: capture inside a frame refused");
    return std::nullopt;
  }
  // The target is kept for further captures of the same size. A failed create leaves it null, so
  // the next call tries again.
  if (!captureTarget_ || captureTarget_->width() != width || captureTarget_->height() != height) {
    captureTarget_ = RenderTarget::create(width, height);
  }
  if (!captureTarget_) return std::nullopt;
  Camera c = camera;
  c.target = captureTarget_.get();
  begin(c);
  for (const DrawItem& item : items) submit(item);
  end();
  return captureTarget_->read();
}

TextSize Renderer::measureText(std::string_view text, float size) {
  Font* f = font();
  // Without a font the text measures as a default TextSize, not as an error.
  return f ? f->measure(text, size) : TextSize{};
}

}  // namespace engine

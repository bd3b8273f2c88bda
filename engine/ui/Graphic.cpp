/*
 * Turns the active canvases of a world into a flat list of quads and texts and hands them to the
 * renderer. buildInterface runs the layouts first, since collectInterface then copies each
 * element's frame and clip as they stand. Each graphic fills a draw context of its own, and
 * appendClipped cuts those commands to the masks above the element before they join the shared
 * list. Order in that list is drawing order. Frames and clips use bottom-left screen pixels, while
 * draw commands use top-left ones, so screenHeight must match the target.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/render/SceneRendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

// Crops a plain quad to a top-left clip rectangle, keeping the picture where it was.
std::optional<ScreenQuad> cropQuad(ScreenQuad q, glm::vec2 clipPos, glm::vec2 clipSize) {
  const glm::vec2 lo = glm::max(q.position, clipPos);
  const glm::vec2 hi = glm::min(q.position + q.size, clipPos + clipSize);
  // Rectangles that only touch count as empty, and the division below needs a positive size.
  if (lo.x >= hi.x || lo.y >= hi.y || q.size.x <= 0.0f || q.size.y <= 0.0f) return std::nullopt;
  const glm::vec2 f0 = (lo - q.position) / q.size, f1 = (hi - q.position) / q.size;
  // A quad 100 high with its top 25 pixels clipped has f0.y 0.25 and f1.y 1, so a full uvRect
  // becomes y 0 with height 0.75: the top of the picture is lost and the rest is not squeezed.
  const glm::vec4 uv = q.uvRect;
  // uvRect grows upwards while the quad's y grows downwards.
  q.uvRect = {uv.x + uv.z * f0.x, uv.y + uv.w * (1.0f - f1.y), uv.z * (f1.x - f0.x),
              uv.w * (f1.y - f0.y)};
  q.position = lo;
  q.size = hi - lo;
  return q;
}

// Only plain quads are cropped exactly. Partly filled quads, bordered quads and texts are kept
// whole when the element overlaps the clip and dropped otherwise.
void appendClipped(UiDrawContext& out, const UiElement& e, std::vector<UiDrawCommand>& commands) {
  if (!e.clip) {
    for (auto& c : commands) out.commands.push_back(std::move(c));
    return;
  }
  const UiRect clip = *e.clip;
  const glm::vec2 clipPos{clip.min.x, out.screenHeight - clip.max().y};
  const bool elementInside = e.frame.screen().overlaps(clip);
  for (auto& c : commands) {
    auto* q = std::get_if<ScreenQuad>(&c);
    if (q && q->fill >= 1.0f && q->border == glm::vec4(0.0f)) {
      if (auto cropped = cropQuad(*q, clipPos, clip.size)) out.commands.push_back(*cropped);
    } else if (elementInside) {
      out.commands.push_back(std::move(c));
    }
  }
}

// Walks depth first, parents before children. The clip is passed by value, so a mask narrows it
// for its own descendants and not for its siblings.
void collectUnder(const GameObject& object, const Canvas& canvas, std::optional<UiRect> clip,
                  std::vector<UiElement>& out) {
  if (!object.activeInHierarchy()) return;
  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (!g->isActiveAndEnabled()) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    out.push_back({g, &canvas, rt->frame(), clip});
  }
  // Read after the object's own graphics are listed, so a mask does not clip the graphics beside
  // it on the same object. Nested masks intersect.
  if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled())
    if (const auto* rt = object.GetComponent<RectTransform>()) {
      const UiRect own = rt->screenRect();
      clip = clip ? clip->intersect(own) : own;
    }
  for (const Transform* child : object.transform().children())
    collectUnder(child->gameObject(), canvas, clip, out);
}

}  // namespace

ScreenQuad UiDrawContext::quad(const UiRect& screen, glm::vec4 color) const {
  ScreenQuad q;
  q.position = {screen.min.x, screenHeight - screen.max().y};
  q.size = screen.size;
  q.color = color;
  return q;
}

// collectUnder skips a graphic without a RectTransform, so one is added here when it is absent.
void Graphic::awake() {
  if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

glm::vec4 UiImage::uvRect() const {
  if (!sprite.texture || sprite.texture->width() <= 0 || sprite.texture->height() <= 0)
    return {0, 0, 1, 1};
  const glm::vec2 full(sprite.texture->width(), sprite.texture->height());
  // The sprite's rect counts rows from the top, hence the flip. In a 100 by 200 texture, a 50 by
  // 50 rect at 0, 0 gives {0, 0.75, 0.5, 0.25}.
  const PixelRect r = sprite.rect.empty() ? PixelRect{0, 0, int(full.x), int(full.y)} : sprite.rect;
  return {r.x / full.x, 1.0f - (r.y + r.h) / full.y, r.w / full.x, r.h / full.y};
}

void UiImage::populate(const UiFrame& frame, UiDrawContext& out) const {
  UiRect area = frame.screen();
  if (preserveAspect && sprite.texture && area.size.x > 0 && area.size.y > 0) {
    const glm::vec4 uv = uvRect();
    const float aspect = uv.z * sprite.texture->width() / (uv.w * sprite.texture->height());
    // Compares shapes to find the limiting side: a square picture in a 200 by 100 area has aspect
    // 1, below 2, so the height limits it and it becomes 100 by 100.
    const glm::vec2 fitted = area.size.x / area.size.y > aspect
                                 ? glm::vec2(area.size.y * aspect, area.size.y)
                                 : glm::vec2(area.size.x, area.size.x / aspect);
    area = {area.center() - fitted * 0.5f, fitted};
  }
  ScreenQuad q = out.quad(area, color);
  // The renderer only reads the picture; uploading it clears its dirty mark.
  q.image = const_cast<Image*>(sprite.texture);
  q.uvRect = uvRect();
  q.sampling = sampling;
  if (type == ImageType::Filled) {
    q.fill = std::clamp(fillAmount, 0.0f, 1.0f);
    q.fillOrigin = fillOrigin;
    q.fillClockwise = fillClockwise;
    // An empty fill adds no command; a full one is treated as a plain quad when clipped, provided
    // it has no border.
    if (q.fill <= 0.0f) return;
  }
  if (type == ImageType::Sliced)
    q.border = border * glm::vec4(frame.scale.x, frame.scale.y, frame.scale.x, frame.scale.y);
  out.commands.push_back(q);
}

void Text::populate(const UiFrame& frame, UiDrawContext& out) const {
  if (text.empty()) return;
  const UiRect area = frame.screen();
  const float size = fontSize * frame.scale.y;
  // Relies on TextAnchor listing three rows of three: MiddleRight is 5, so row 1 and column 2. The
  // column is cast straight to TextAlign, so the two enums must keep matching orders.
  const int index = static_cast<int>(alignment);
  const float heightShare = (index / 3) * 0.5f;  // upper 0, middle 0.5, lower 1 of the free height
  const float textHeight = out.measure ? out.measure(text, size).height : 0.0f;
  // For an area from y 100 to 200 and text 20 high, the middle row gives 200 - 80 * 0.5 = 160.
  // Text taller than the area makes the free height negative, so middle text spills equally above
  // and below.
  const float top = area.max().y - (area.size.y - textHeight) * heightShare;
  TextDraw d;
  d.text = text;
  d.position = {area.min.x, out.screenHeight - top};
  d.boxWidth = area.size.x;
  d.size = size;
  d.color = color;
  d.align = static_cast<TextAlign>(index % 3);
  out.commands.push_back(std::move(d));
}

// The clip counts too, so the masked part of an element takes no hits. raycastTarget is not looked
// at here.
bool UiElement::hit(glm::vec2 p) const {
  return frame.visible() && frame.screen().contains(p) && (!clip || clip->contains(p));
}

std::vector<UiElement> collectInterface(World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
  // Stable, so canvases with equal sorting order keep the order in which the world returned them.
  std::ranges::stable_sort(roots, {}, &Canvas::sortingOrder);
  std::vector<UiElement> out;
  for (const Canvas* c : roots) collectUnder(c->gameObject(), *c, std::nullopt, out);
  return out;
}

UiDrawContext buildInterface(World& world, TextMeasure measure, float screenHeight) {
  rebuildLayouts(world);
  UiDrawContext out;
  out.screenHeight = screenHeight;
  out.measure = std::move(measure);
  for (const UiElement& e : collectInterface(world)) {
    if (!e.frame.visible()) continue;
    // A separate context per element keeps appendClipped from touching commands that earlier
    // elements already added.
    UiDrawContext own{screenHeight, out.measure, {}};
    e.graphic->populate(e.frame, own);
    appendClipped(out, e, own.commands);
  }
  return out;
}

void drawInterface(Renderer& renderer, World& world) {
  auto measure = [&renderer](std::string_view text, float size) {
    return renderer.measureText(text, size);
  };
  UiDrawContext ui = buildInterface(world, measure, static_cast<float>(Screen::height));
  for (const UiDrawCommand& c : ui.commands) {
    if (const auto* q = std::get_if<ScreenQuad>(&c))
      renderer.submitQuad(*q);
    else
      renderer.submitText(std::get<TextDraw>(c));
  }
}

void addInterfaceOverlay(SceneRenderer& sceneRenderer) {
  sceneRenderer.addOverlay([](Renderer& r, World& w) { drawInterface(r, w); });
}

}  // namespace engine

#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class World;

struct Padding {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Places the active children of its element, in sibling order, from the top left inside the
// padding. A placed child is anchored at the group's top left and keeps its size (grid children
// take the cell size). childAlignment moves the whole block inside the free space. With
// fitContent the group's own size along its axes becomes the block's size plus the padding (for
// the content of a scroll view).
class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool fitContent = false;

  // Places the children now (the interface also does it every frame before hit tests and drawing).
  void apply();

 protected:
  struct Block {
    std::vector<glm::vec2> topLeft;  // of each child, from the inner top left, y down
    glm::vec2 size{0.0f};            // the block of all children
  };
  virtual Block arrange(const std::vector<glm::vec2>& sizes, glm::vec2 inner) const = 0;
  virtual bool fitsWidth() const { return true; }
  virtual bool fitsHeight() const { return true; }
  virtual glm::vec2 childSize(glm::vec2 own) const { return own; }
};

// One row (horizontal) or column (vertical) with `spacing` between neighbours.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
  Block arrange(const std::vector<glm::vec2>& sizes, glm::vec2 inner) const override;
  bool fitsWidth() const override { return axis_ == 0; }
  bool fitsHeight() const override { return axis_ == 1; }

 private:
  int axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Cells of cellSize filled row by row from the top left; Flexible fits as many columns as the
// inner width takes (at least one).
class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f};
  glm::vec2 spacing{0.0f};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  int columnCount(int children, float innerWidth) const;

 protected:
  Block arrange(const std::vector<glm::vec2>& sizes, glm::vec2 inner) const override;
  glm::vec2 childSize(glm::vec2) const override { return cellSize; }
};

// Applies every active layout group, the deepest first so a fitted group is sized before its
// parent places it.
void rebuildLayouts(World& world);

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// Sits beside a scroll view: after a drag the list settles with the closest item in the middle
// of the viewport and reports that item's index.
class ListChildAutoCenter : public engine::Component,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
 public:
  int Dir = 0;  // 0 horizontal, 1 vertical (editor)
  float ToCenterTime = 0.3f;
  float CenterScale = 1.0f;
  float UnCenterScale = 1.0f;
  bool execute = false;
  std::function<void(int)> dragEndCallback;

  void InitList(int index, std::function<void(int)> callback);
  void SkipIndex(int index);
  int CurCenterIndex() const { return _curCenterChildIndex; }
  const std::vector<float>& ChildrenPositions() const { return _childrenPos; }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void onDestroy() override;

 private:
  engine::RectTransform* content() const;
  float contentPosition() const;
  void moveTo(float position);
  void scaleItems();
  bool scales() const { return CenterScale != 1.0f || UnCenterScale != 1.0f; }

  std::vector<float> _childrenPos;
  int _curCenterChildIndex = -1;
  std::shared_ptr<engine::Tween> move_;
};

}  // namespace game

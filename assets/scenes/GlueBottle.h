#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
class World;
}  // namespace engine

namespace game {
class GluePaint;
}

namespace assets {

// The glue step's bottle, one of the shop's, and its painter on the bottle's child 1, which
// measures the coat on the case. Without a painter the coat counts as complete, so the step
// can still be confirmed.
class GlueBottle {
 public:
  explicit GlueBottle(const char* label) : label_(label) {}
  // The shop's bottles among the world's templates.
  void readBottles(engine::World& world);

  int count() const { return static_cast<int>(bottles_.size()); }
  bool made() const { return bottle_.get() != nullptr; }
  // Replaces the bottle by bottle `id`, hidden until shown.
  void make(engine::World& world, int id);
  // The bottle takes its depth under the camera of the working pose, where it is shown; over a
  // handle (`handleTop`, the height of its face) its tip is put just over the face.
  void show(std::optional<float> handleTop = std::nullopt);
  void destroy();

  void init();
  bool canDraw() const;
  void setCanDraw(bool on);
  float percent() const;  // of the case, 0..100
  // The first circle of glue round the middle of the case.
  void startCircle(const engine::MeshRenderer* caseMesh);
  void fillAll();
  void soundOff();

 private:
  game::GluePaint* painter() const;

  const char* label_;
  std::vector<std::string> bottles_;
  engine::Ref<engine::GameObject> bottle_;
  bool canDraw_ = false;
};

}  // namespace assets

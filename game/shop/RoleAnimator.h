#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

// One pose of a body part at a time of a clip: a turn (degrees) and a shift from its rest pose.
struct PartKey {
  float time = 0.0f;
  glm::vec3 euler{0.0f};
  glm::vec3 offset{0.0f};
};

// The keys of one part, found by its child name under the animator's object.
struct PartTrack {
  std::string part;
  std::vector<PartKey> keys;  // by ascending time
};

// A named operation called when the clip passes its time.
struct ClipEvent {
  float time = 0.0f;
  std::string function;
};

struct AnimationClip {
  std::string state;
  float length = 1.0f;
  bool loop = true;
  std::string face;  // the expression shown while it plays; empty keeps the last one
  std::vector<PartTrack> tracks;
  std::vector<ClipEvent> events;
};

using AnimationClips = std::vector<AnimationClip>;

class AnimationEvent;

// The state machine of a character made of rigid parts: one clip per named state, switched at
// once; parts not keyed by the state go back to their rest pose. Clip events go to the
// AnimationEvent on the same object.
class RoleAnimator : public engine::Component {
 public:
  std::shared_ptr<const AnimationClips> clips;  // content
  std::string defaultState = "Idle1";           // content: played at start when none was
  engine::Ref<engine::MeshRenderer> face;       // content, optional
  std::map<std::string, engine::Image*> faces;  // content: expression pictures by name

  // False (logged) when the state is not one of the clips.
  bool Play(std::string_view state);
  const std::string& state() const { return state_; }
  float stateTime() const { return time_; }
  bool hasState(std::string_view state) const { return find(state) != nullptr; }

  void start() override;
  void update() override;

 private:
  struct Part {
    engine::Ref<engine::GameObject> object;
    glm::vec3 restPosition{0.0f};
    glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const AnimationClip* find(std::string_view state) const;
  int part(const std::string& name);
  void bind();
  void pose();
  void fireEvents(float from, float to);

  const AnimationClip* clip_ = nullptr;
  std::string state_;
  float time_ = 0.0f;
  std::vector<std::pair<std::string, Part>> parts_;
  std::vector<int> bound_;    // the part of each track of the clip
  std::vector<bool> shifts_;  // whether the track moves its part, not only turns it
};

}  // namespace game

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace game {

class SideFlipEffect;

// The object's mesh, and its mesh collider's where it has one.
void replaceObjectMesh(engine::GameObject* o, const std::shared_ptr<const engine::Mesh>& mesh);

// A stencil set on the model: its sheets flip on one by one, are sprayed through and flip away;
// after the last one the colours are done.
class SidePlane : public engine::Component {
 public:
  static constexpr int kSets = 10;
  using Pictures = std::vector<engine::Image*>;  // kept alive by the scene

  static SidePlane* Instance() { return instance_.get(); }

  std::vector<engine::Ref<SideFlipEffect>> stencilUps;  // editor: the sheets, in order
  std::vector<engine::Ref<engine::GameObject>>
      stencilDowns;  // editor: the masks (child 0 shows it)
  Pictures listUpTexture2Ds, listDownTexture2Ds;
  int index = 0;  // the set's number, drawn at creation
  int CurCaseIndex = 0;
  int curIndex = 0;
  std::string planePath = "Texture/Template/Plane";
  std::string handlePath = "Texture/Template/Handle";
  float flipDuration = 2.0f;
  float rotationSpeed = 30.0f;
  bool isAddListener = false;

  // Set by the scene: the pictures of a folder whose names begin with a prefix, in the order of
  // the number after it; and the sheet sound.
  std::function<Pictures(const std::string& folder, const std::string& prefix)> loadPictures;
  std::function<void()> playStickers;

  void awake() override;
  void onDestroy() override;

  // Loads the set's pictures from the folder of the model kind and flips the first sheet in.
  void TemplateStart(bool handle);
  void FlipBookforward();
  void FlipBookBack();
  // No sheet is left to flip in.
  bool IsEnd() const { return curIndex >= sheetCount(); }
  // Sheets and masks take the model's mesh, so the stencil fits its shape.
  void ReplaceMesh(const std::shared_ptr<const engine::Mesh>& mesh);
  // The sheets in play: those with a sheet picture, a mask object and a mask picture.
  int sheetCount() const;

 private:
  void landed();
  void turnedOut();
  bool turning() const;

  inline static engine::Ref<SidePlane> instance_;
};

}  // namespace game

#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"

namespace game {

// Loads every object template of a folder through the active source: the world's registered
// builders listed by TemplateIndex (built-in), or the paths the folder's bundle lists (bundle
// mode). The returned objects are inactive prototypes built once per folder and scene, kept under
// the inactive child "Templates" of this component's object and destroyed with the scene; a caller
// that wants a live copy instantiates the template path again.
class LoadObjectsFromFolder : public engine::MonoSingleton<LoadObjectsFromFolder> {
 public:
  std::string folderPathSticker = "prefabs/sticker";

  std::vector<engine::GameObject*> LoadedTemplates(const std::string& folderPath);
  std::vector<engine::GameObject*> LoadedSticker();

 private:
  std::vector<engine::GameObject*> load(const std::string& folderPath);
  engine::Transform* holder();

  engine::Ref<engine::GameObject> holder_;
  std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> loaded_;
};

}  // namespace game

/*
 * Supplies small components that make a world's calls visible to tests. One writes the hooks it
 * receives into a journal in call order, one counts updates and fixed updates, and one throws from
 * update so that error handling can be exercised.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace scenetest {

// Writes "<tag>.<hook>" for every hook it receives into a shared journal.
class Recorder : public engine::Component {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  void note(const char* hook) { journal_->push_back(tag_ + "." + hook); }
  // Not owned; it must outlive the component, whose onDestroy still writes to it.
  std::vector<std::string>* journal_;
  std::string tag_;
};

class Thrower : public engine::Component {
 public:
  void update() override { throw std::runtime_error("boom"); }
};

class Counter : public engine::Component {
 public:
  void update() override { ++updates; }
  void fixedUpdate() override { ++fixedUpdates; }
  int updates = 0;
  int fixedUpdates = 0;
};

}  // namespace scenetest

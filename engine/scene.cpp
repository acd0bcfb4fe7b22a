#include "engine/scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/scene_object.h"

namespace glowplug {
namespace {
uint64_t nextGeneration = 1;
}

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), generation_(nextGeneration++) {}

Scene::~Scene() {
  // Routines and pending calls go before the components they belong to.
  scheduler_.clear();
  physics_.reset();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& object = *objects_.back();
  object.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object);
  return object;
}

Component& Scene::addComponent(SceneObject& object, const TypeInfo& type) {
  components_.push_back(type.create());
  Component& c = *components_.back();
  c.object_ = &object;
  object.components_.push_back(&c);
  return c;
}

// Components hold plain pointers to assets, so an asset is never replaced: a second one of the
// same name is a mistake of whoever builds the scene (the loader merges identical definitions).
Asset& Scene::addAsset(std::unique_ptr<Asset> asset) {
  const std::string name = asset->name();
  auto [it, added] = assets_.emplace(name, std::move(asset));
  if (!added) throw std::logic_error("scene " + name_ + " already has an asset named " + name);
  return *it->second;
}

Asset* Scene::findAsset(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

int Scene::layer(std::string_view name) const {
  for (size_t i = 0; i < layerNames.size(); ++i) {
    if (layerNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void Scene::finishLoading() {
  rebuildOrder();
  for (SceneObject* o : objectOrder_) {  // parents come before their children
    o->activeInHierarchy_ = (o->parent_ ? o->parent_->activeInHierarchy_ : true) && o->activeSelf_;
  }
  loaded_ = true;
}

void Scene::rebuildOrder() {
  objectOrder_.clear();
  componentOrder_.clear();
  frameHooks_.clear();
  stepHooks_.clear();
  auto visit = [&](auto&& self, SceneObject* o) -> void {
    objectOrder_.push_back(o);
    for (Component* c : o->components_) {
      c->order_ = static_cast<int>(componentOrder_.size());
      componentOrder_.push_back(c);
      if (c->type().hasFrameHook) frameHooks_.push_back(c);
      if (c->type().hasPhysicsStepHook) stepHooks_.push_back(c);
    }
    for (SceneObject* child : o->children_) self(self, child);
  };
  for (SceneObject* root : roots_) visit(visit, root);
}

// Scene order stays as loaded: moving an object under another parent changes where it is drawn
// and what it moves with, not when its hooks run.
void Scene::reparent(SceneObject& object, SceneObject* parent) {
  auto& from = object.parent_ ? object.parent_->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), &object), from.end());
  object.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&object);
  object.invalidateWorld();
  // Which body a collider belongs to goes by its ancestors.
  if (physics_) physics_->hierarchyChanged();
}

void HookList::turnCareful() {
  if (!running) return;
  done = running - items.data() + 1;
  passOrder = (*running)->sceneOrder();
  running = nullptr;
  careful = true;
}

void HookList::insert(Component& c) {
  turnCareful();
  const int order = c.sceneOrder();
  auto at = std::upper_bound(items.begin(), items.end(), order,
                             [](int o, const Component* e) { return o < e->sceneOrder(); });
  items.insert(at, &c);
  if (!c.started_) ++unstarted;
  if (careful && order <= passOrder) ++done;
}

void HookList::erase(Component& c) {
  auto at = std::lower_bound(items.begin(), items.end(), c.sceneOrder(),
                             [](const Component* e, int o) { return e->sceneOrder() < o; });
  while (at != items.end() && *at != &c) ++at;  // orders are unique once loaded
  if (at == items.end()) return;
  turnCareful();
  if (careful && at - items.begin() < done) --done;
  if (!c.started_) --unstarted;
  items.erase(at);
}

void Scene::activeChanged(Component& c, bool active) {
  const TypeInfo& type = c.type();
  if (active) {
    if (type.hasFrameHook) activeFrame_.insert(c);
    if (type.hasPhysicsStepHook) activeStep_.insert(c);
    if (!c.started_ && !c.pendingStart_) {
      c.pendingStart_ = true;
      pendingStarts_.insert(c);
    }
  } else {
    if (type.hasFrameHook) activeFrame_.erase(c);
    if (type.hasPhysicsStepHook) activeStep_.erase(c);
  }
}

// The phase lists hold a component exactly while its last reported state is active and enabled.
void Scene::starting(Component& c) {
  if (!c.wasActiveAndEnabled_) return;
  if (c.type().hasFrameHook) --activeFrame_.unstarted;
  if (c.type().hasPhysicsStepHook) --activeStep_.unstarted;
}

SceneObject* Scene::find(std::string_view path) const {
  const std::vector<SceneObject*>* level = &roots_;
  SceneObject* found = nullptr;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    found = nullptr;
    for (SceneObject* o : *level) {
      if (o->name() == part) {
        found = o;
        break;
      }
    }
    if (!found) return nullptr;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
    level = &found->children_;
  }
  return found;
}

}  // namespace glowplug

#include "engine/base/Ref.h"

#include <unordered_map>

namespace engine {
namespace {
uint64_t g_nextId = 1;
// Never destroyed: assets held by static caches free their objects during exit.
std::unordered_map<uint64_t, Identity*>& Registry() {
  static auto* map = new std::unordered_map<uint64_t, Identity*>();
  return *map;
}
}  // namespace

Identity::Identity() : token_(std::make_shared<LifeToken>()) {
  token_->target = this;
  token_->id = g_nextId++;
  Registry().emplace(token_->id, this);
}

Identity::~Identity() {
  token_->target = nullptr;
  Registry().erase(token_->id);
}

Identity* Identity::FindById(uint64_t id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

}  // namespace engine

#include "kestrane/core/skinhost/SkinElementStore.h"

#include "kestrane/core/skinhost/SkinElement.h"

namespace kestrane {

void SkinElementStore::Deleter::operator()(SkinElement* element) const { delete element; }

SkinElementStore::~SkinElementStore() { destroyAll(); }

SkinElement* SkinElementStore::make(SkinForm* owner, skin::Object* object) {
  std::unique_ptr<SkinElement, Deleter> made(new SkinElement(*this, owner, object));
  SkinElement* element = made.get();
  owned_.emplace(element, std::move(made));
  element->enterCache();
  return element;
}

void SkinElementStore::destroy(SkinElement* element) {
  auto it = owned_.find(element);
  if (it == owned_.end()) return;
  // Out of the table first: the destructor may destroy other elements of this store.
  std::unique_ptr<SkinElement, Deleter> gone = std::move(it->second);
  owned_.erase(it);
  gone.reset();
}

void SkinElementStore::destroyAll() {
  destroyingAll_ = true;
  auto owned = std::move(owned_);
  owned_.clear();
  cache_.clear();
  orphans_.clear();
  owned.clear();
  destroyingAll_ = false;
}

SkinElement* SkinElementStore::lookup(const skin::Object* object) const {
  if (!object) return nullptr;
  auto it = cache_.find(object);
  return it == cache_.end() ? nullptr : it->second;
}

void SkinElementStore::enter(const skin::Object* object, SkinElement* element) {
  if (object) cache_[object] = element;
}

void SkinElementStore::leave(const skin::Object* object, const SkinElement* element) {
  auto it = cache_.find(object);
  if (it != cache_.end() && it->second == element) cache_.erase(it);
}

}  // namespace kestrane

/*
 * Holds elements in a table keyed by their own address, beside lookup tables of plain pointers:
 * object to element, copy to elements, and orphans in both directions. Deletion goes through
 * owned_, so an address missing there counts as already gone. Paired tables must change together:
 * enter and leave edit both cache_ and byInstance_, and the orphan methods edit both orphan
 * tables.
 */
#include "kestrane/core/skinhost/SkinElementStore.h"

#include "kestrane/core/skinhost/SkinElement.h"

namespace kestrane {

void SkinElementStore::Deleter::operator()(SkinElement* element) const { delete element; }

SkinElementStore::~SkinElementStore() { destroyAll(); }

SkinElement* SkinElementStore::make(SkinForm* owner, skin::Object* object) {
  std::unique_ptr<SkinElement, Deleter> made(new SkinElement(*this, owner, object));
  SkinElement* element = made.get();
  // Ownership is settled before enterCache runs, so holds() is already true for the element by
  // then.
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
  // The local table takes the elements over, so a destructor that calls back finds empty tables
  // and holds() answers false; the flag stays true until the last one is deleted.
  auto owned = std::move(owned_);
  owned_.clear();
  cache_.clear();
  byInstance_.clear();
  orphans_.clear();
  orphansOf_.clear();
  owned.clear();
  destroyingAll_ = false;
}

SkinElement* SkinElementStore::lookup(const skin::Object* object) const {
  if (!object) return nullptr;
  auto it = cache_.find(object);
  return it == cache_.end() ? nullptr : it->second;
}

void SkinElementStore::enter(const skin::Object* object, const skin::Instance* instance, SkinElement* element) {
  if (!object) return;
  auto [it, added] = cache_.try_emplace(object, element);
  if (!added) {
    if (it->second == element) return;
    if (auto in = byInstance_.find(instance); in != byInstance_.end()) in->second.erase(it->second);
    it->second = element;
  }
  byInstance_[instance].insert(element);
}

void SkinElementStore::leave(const skin::Object* object, const skin::Instance* instance, const SkinElement* element) {
  auto it = cache_.find(object);
  // A displaced element must not remove its successor: if enter put B in place of A, a late leave
  // for A changes nothing.
  if (it == cache_.end() || it->second != element) return;
  cache_.erase(it);
  if (auto in = byInstance_.find(instance); in != byInstance_.end()) {
    in->second.erase(const_cast<SkinElement*>(element));
    if (in->second.empty()) byInstance_.erase(in);
  }
}

std::vector<SkinElement*> SkinElementStore::cachedIn(const skin::Instance* instance) const {
  auto it = byInstance_.find(instance);
  if (it == byInstance_.end()) return {};
  return std::vector<SkinElement*>(it->second.begin(), it->second.end());
}

void SkinElementStore::addOrphan(SkinElement* element, const SkinElement* form) {
  // An element goes with one form at a time, so an earlier pairing is dropped before the new one
  // is stored.
  forgetOrphan(element);
  orphans_[element] = form;
  orphansOf_[form].insert(element);
}

void SkinElementStore::forgetOrphan(SkinElement* element) {
  auto it = orphans_.find(element);
  if (it == orphans_.end()) return;
  if (auto of = orphansOf_.find(it->second); of != orphansOf_.end()) {
    of->second.erase(element);
    if (of->second.empty()) orphansOf_.erase(of);
  }
  orphans_.erase(it);
}

std::vector<SkinElement*> SkinElementStore::takeOrphansOf(const SkinElement* form) {
  auto of = orphansOf_.find(form);
  if (of == orphansOf_.end()) return {};
  std::vector<SkinElement*> taken(of->second.begin(), of->second.end());
  orphansOf_.erase(of);
  for (SkinElement* element : taken) orphans_.erase(element);
  return taken;
}

}  // namespace kestrane

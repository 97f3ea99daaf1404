#pragma once
// The one owner of the client's skin elements, found objects and stand-ins alike. Lookups hand
// out non-owning pointers; an element goes when a user destroys it (SkinForm::destroyElement,
// SkinForm::releaseElement), with an ancestor's element, or with the store (the skin host's end).
//
// It also keeps the cache of one element per skin object, and the elements whose objects went
// with their form's copy ("orphans"), each with the element that skinned that copy's window.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrane {
namespace skin {
class Instance;
class Object;
}  // namespace skin

class SkinElement;
class SkinForm;

class SkinElementStore {
 public:
  SkinElementStore() = default;
  // Deletes every element.
  ~SkinElementStore();
  SkinElementStore(const SkinElementStore&) = delete;
  SkinElementStore& operator=(const SkinElementStore&) = delete;

  // A new element, owned here; it enters the cache when object is not null.
  SkinElement* make(SkinForm* owner, skin::Object* object);
  // Deletes an element of this store (its destructor takes its descendants' elements); null or a
  // foreign pointer does nothing.
  void destroy(SkinElement* element);
  // Deletes every element at once: no element's destructor deletes another meanwhile.
  void destroyAll();
  bool destroyingAll() const { return destroyingAll_; }
  std::size_t size() const { return owned_.size(); }
  // Whether the element is one of this store's (not yet deleted).
  bool holds(const SkinElement* element) const { return owned_.count(element) != 0; }

  // The cache: the element of an object, or null. Objects are only compared, never read (an
  // entry may outlive its object's copy until the copy's elements are told).
  SkinElement* lookup(const skin::Object* object) const;
  // Enters element for object, which lives in the copy instance.
  void enter(const skin::Object* object, const skin::Instance* instance, SkinElement* element);
  // Leaves the entry of object (of that copy) while it names element.
  void leave(const skin::Object* object, const skin::Instance* instance, const SkinElement* element);
  const std::unordered_map<const skin::Object*, SkinElement*>& cached() const { return cache_; }
  // The cached elements of the objects of one copy.
  std::vector<SkinElement*> cachedIn(const skin::Instance* instance) const;

  // Elements without object that go with the element that skinned their former copy (or null).
  const std::unordered_map<SkinElement*, const SkinElement*>& orphans() const { return orphans_; }
  void addOrphan(SkinElement* element, const SkinElement* form);
  void forgetOrphan(SkinElement* element);
  // Takes the orphans that go with form out of the table.
  std::vector<SkinElement*> takeOrphansOf(const SkinElement* form);

 private:
  struct Deleter {
    void operator()(SkinElement* element) const;
  };

  std::unordered_map<const SkinElement*, std::unique_ptr<SkinElement, Deleter>> owned_;
  std::unordered_map<const skin::Object*, SkinElement*> cache_;
  // The same entries by copy: dropping a copy finds its elements without going over all of them.
  std::unordered_map<const skin::Instance*, std::unordered_set<SkinElement*>> byInstance_;
  // The orphans by the element they go with.
  std::unordered_map<const SkinElement*, std::unordered_set<SkinElement*>> orphansOf_;
  std::unordered_map<SkinElement*, const SkinElement*> orphans_;
  bool destroyingAll_ = false;
};

// The skin host's store; null while there is no skin host.
SkinElementStore* skinElementStore();

}  // namespace kestrane

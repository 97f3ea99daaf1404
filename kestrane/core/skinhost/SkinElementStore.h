#pragma once
// The one owner of the client's skin elements, found objects and stand-ins alike. Lookups hand
// out non-owning pointers; an element goes when a user destroys it (SkinForm::destroyElement,
// SkinForm::releaseElement), with an ancestor's element, or with the store (the skin host's end).
//
// It also keeps the cache of one element per skin object, and the elements whose objects went
// with their form's copy ("orphans"), each with the element that skinned that copy's window.
#include <memory>
#include <unordered_map>

namespace kestrane {
namespace skin {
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

  // The cache: the element of an object, or null.
  SkinElement* lookup(const skin::Object* object) const;
  void enter(const skin::Object* object, SkinElement* element);
  // Leaves the entry of object while it names element.
  void leave(const skin::Object* object, const SkinElement* element);
  const std::unordered_map<const skin::Object*, SkinElement*>& cached() const { return cache_; }

  // Elements without object that go with the element that skinned their former copy (or null).
  std::unordered_map<SkinElement*, const SkinElement*>& orphans() { return orphans_; }

 private:
  struct Deleter {
    void operator()(SkinElement* element) const;
  };

  std::unordered_map<const SkinElement*, std::unique_ptr<SkinElement, Deleter>> owned_;
  std::unordered_map<const skin::Object*, SkinElement*> cache_;
  std::unordered_map<SkinElement*, const SkinElement*> orphans_;
  bool destroyingAll_ = false;
};

// The skin host's store; null while there is no skin host.
SkinElementStore* skinElementStore();

}  // namespace kestrane

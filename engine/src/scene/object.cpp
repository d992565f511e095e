#include "engine/scene/object.h"

#include "base/slab_heap.h"

namespace engine {

Object::~Object() {
  life_->alive = false;
}

// Under AddressSanitizer objects stay on the global heap, where a use after free or a leak is reported.
#if defined(__SANITIZE_ADDRESS__)
void* Object::operator new(std::size_t size) {
  return ::operator new(size);
}
void Object::operator delete(void* p, std::size_t size) {
  ::operator delete(p, size);
}
#else
void* Object::operator new(std::size_t size) {
  return ObjectHeap().Allocate(size);
}
void Object::operator delete(void* p, std::size_t size) {
  ObjectHeap().Free(p, size);
}
#endif

}  // namespace engine

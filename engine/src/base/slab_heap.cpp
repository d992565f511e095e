#include "base/slab_heap.h"

#include <cassert>
#include <new>

namespace engine {

// A slab's header sits in its first bytes; a block finds its slab by rounding its address down, which is why
// slabs are aligned to their size.
struct SlabHeap::Slab {
  SizeClass* owner;
  Slab* prev;
  Slab* next;
  FreeBlock* free;  // blocks given back, reused first
  uint32_t live;
  uint32_t bump;  // offset of the first block never handed out
  bool open;      // listed in owner->open
};

namespace {
constexpr size_t kHeaderBytes = 64;
static_assert(sizeof(void*) * 4 + 12 <= kHeaderBytes);
}  // namespace

SlabHeap::~SlabHeap() {
  // Only open slabs are known here; a heap is destroyed once everything made from it is gone.
  for (SizeClass& sc : classes_) {
    while (Slab* slab = sc.open) {
      Unlink(sc, slab);
      Release(slab);
    }
  }
}

SlabHeap::Slab* SlabHeap::NewSlab(SizeClass& sc) {
  void* memory = ::operator new (kSlabBytes, std::align_val_t{kSlabBytes});
  auto* slab = new (memory) Slab{&sc, nullptr, sc.open, nullptr, 0, kHeaderBytes, true};
  if (sc.open) sc.open->prev = slab;
  sc.open = slab;
  ++slabs_;
  return slab;
}

void SlabHeap::Unlink(SizeClass& sc, Slab* slab) {
  if (slab->prev) {
    slab->prev->next = slab->next;
  } else {
    sc.open = slab->next;
  }
  if (slab->next) slab->next->prev = slab->prev;
  slab->prev = slab->next = nullptr;
  slab->open = false;
}

void SlabHeap::Release(Slab* slab) {
  slab->~Slab();
  ::operator delete(static_cast<void*>(slab), std::align_val_t{kSlabBytes});
  --slabs_;
}

void* SlabHeap::Allocate(size_t size) {
  if (size == 0) size = 1;
  if (size > kMaxBlock) return ::operator new(size);
  SizeClass& sc = classes_[(size - 1) / kGranule];
  if (sc.blockBytes == 0) sc.blockBytes = static_cast<uint32_t>(((size - 1) / kGranule + 1) * kGranule);
  Slab* slab = sc.open ? sc.open : NewSlab(sc);
  void* block;
  if (FreeBlock* f = slab->free) {
    slab->free = f->next;
    block = f;
  } else {
    block = reinterpret_cast<char*>(slab) + slab->bump;
    slab->bump += sc.blockBytes;
  }
  ++slab->live;
  if (!slab->free && slab->bump + sc.blockBytes > kSlabBytes) Unlink(sc, slab);
  return block;
}

void SlabHeap::Free(void* p, size_t size) {
  if (!p) return;
  if (size == 0) size = 1;
  if (size > kMaxBlock) {
    ::operator delete(p);
    return;
  }
  auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(p) & ~(uintptr_t{kSlabBytes} - 1));
  SizeClass& sc = *slab->owner;
  assert(&sc == &classes_[(size - 1) / kGranule] && "a block freed with another size than it was made with");
  auto* f = static_cast<FreeBlock*>(p);
  f->next = slab->free;
  slab->free = f;
  --slab->live;
  if (slab->live == 0 && (sc.open != slab || slab->next || !slab->open)) {
    // Empty: back to the system, unless it is the only slab its size has open (a size made and freed over
    // and over keeps one).
    if (slab->open) Unlink(sc, slab);
    Release(slab);
    return;
  }
  if (!slab->open) {
    slab->open = true;
    slab->prev = nullptr;
    slab->next = sc.open;
    if (sc.open) sc.open->prev = slab;
    sc.open = slab;
  }
}

SlabHeap& ObjectHeap() {
  // Never destroyed: objects may outlive every static (a handle in a static holds only a token, but an
  // object leaked to the end of the program must still find its heap).
  static SlabHeap* heap = new SlabHeap;
  return *heap;
}

}  // namespace engine

// SlabHeap: storage for many small objects of a few sizes, made and freed on one thread. Each size (rounded
// up to 16 bytes) has slabs of its own, and a slab hands out its blocks in address order, so objects made one
// after another lie side by side: walking them in creation order reads memory in sequence instead of hopping
// across the heap. A slab whose last block is freed goes back to the system, so tearing a scene down returns
// its memory in slabs rather than block by block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class SlabHeap {
 public:
  /// The largest block a slab hands out; larger requests go to the global heap.
  static constexpr size_t kMaxBlock = 1024;
  static constexpr size_t kSlabBytes = size_t{64} << 10;

  SlabHeap() = default;
  ~SlabHeap();
  SlabHeap(const SlabHeap&) = delete;
  SlabHeap& operator=(const SlabHeap&) = delete;

  /// A block of at least `size` bytes, aligned to 16.
  void* Allocate(size_t size);
  /// Gives back a block; `size` is the one it was allocated with.
  void Free(void* p, size_t size);

  /// Slabs held, for tests.
  size_t SlabCount() const { return slabs_; }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Slab;
  struct SizeClass {
    Slab* open = nullptr;  // slabs with a free block, most recently opened first
    uint32_t blockBytes = 0;
  };

  static constexpr size_t kGranule = 16;
  static constexpr size_t kClasses = kMaxBlock / kGranule;

  Slab* NewSlab(SizeClass& sc);
  void Unlink(SizeClass& sc, Slab* slab);
  void Release(Slab* slab);

  SizeClass classes_[kClasses];
  size_t slabs_ = 0;
};

/// The heap of the scene's objects (game objects and components).
SlabHeap& ObjectHeap();

}  // namespace engine

#include "base/slab_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using engine::SlabHeap;

struct Block {
  char* p;
  size_t size;
  uint8_t fill;
};

// Blocks of one size made one after another from fresh slabs lie in address order, one block size apart.
TEST(SlabHeap, BlocksMadeTogetherLieTogether) {
  SlabHeap heap;
  for (size_t size : {8, 24, 120, 336, 1024}) {
    const size_t stride = (size + 15) / 16 * 16;
    char* first = static_cast<char*>(heap.Allocate(size));
    char* previous = first;
    for (int i = 1; i < 20; ++i) {
      char* next = static_cast<char*>(heap.Allocate(size));
      EXPECT_EQ(next - previous, static_cast<std::ptrdiff_t>(stride)) << "size " << size;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(next) % 16, 0u);
      previous = next;
    }
    for (char* p = first; p <= previous; p += stride) heap.Free(p, size);
  }
}

// Many blocks of mixed sizes, freed and remade in a seeded order: no block overlaps another or loses its
// bytes, and once everything is freed the heap keeps at most one slab a size.
TEST(SlabHeap, MixedSizesKeepTheirBytesAndGiveSlabsBack) {
  SlabHeap heap;
  std::mt19937 rng(5);
  const size_t sizes[] = {8, 40, 96, 200, 520, 1000, 1025, 4000};
  std::vector<Block> live;
  uint8_t fill = 0;
  auto make = [&] {
    size_t size = sizes[rng() % std::size(sizes)];
    auto* p = static_cast<char*>(heap.Allocate(size));
    std::memset(p, ++fill, size);
    live.push_back({p, size, fill});
  };
  auto check = [&](const Block& b) {
    for (size_t i = 0; i < b.size; ++i) {
      if (static_cast<uint8_t>(b.p[i]) != b.fill) return false;
    }
    return true;
  };
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 6000; ++i) make();
    std::shuffle(live.begin(), live.end(), rng);
    // Free two thirds, remake some, so freed blocks are reused among live ones.
    size_t keep = live.size() / 3;
    for (size_t i = keep; i < live.size(); ++i) {
      ASSERT_TRUE(check(live[i]));
      heap.Free(live[i].p, live[i].size);
    }
    live.resize(keep);
    for (int i = 0; i < 2000; ++i) make();
  }
  for (const Block& b : live) ASSERT_TRUE(check(b));
  EXPECT_GT(heap.SlabCount(), std::size(sizes));
  for (const Block& b : live) heap.Free(b.p, b.size);
  // Sizes above the largest block never took a slab.
  EXPECT_LE(heap.SlabCount(), std::size(sizes) - 2);
}

}  // namespace

#include "kestrane/link/text/TextStore.h"

#include <cstdint>
#include <new>

namespace kestrane {

struct TextStore::Block {
  TextStore* store;
  std::size_t size;  // the whole block's, this header included
  std::size_t used;  // where the next record goes, from the block's start
  std::size_t live;  // records not yet released
  Block* next;       // the next spare, while the block is one
};

namespace {

constexpr std::align_val_t kTextBlockAlignment{TextStore::kBlockSize};

}  // namespace

TextStore::~TextStore() {
  if (current_ != nullptr) freeBlock(current_);
  while (spares_ != nullptr) {
    Block* spare = spares_;
    spares_ = spare->next;
    ++blocks_;  // freeBlock counts a block in use
    freeBlock(spare);
  }
}

TextStore::Block& TextStore::blockOf(const char* start) {
  // A record starts within the first kBlockSize bytes of its block, which is aligned to that.
  return *reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(start) & ~(std::uintptr_t{kBlockSize} - 1));
}

TextStore& TextStore::of(const char* start) { return *blockOf(start).store; }

TextStore::Block* TextStore::newBlock(std::size_t size) {
  ++blocks_;
  if (size <= kBlockSize && spares_ != nullptr) {
    Block* spare = spares_;
    spares_ = spare->next;
    --spareCount_;
    spare->used = sizeof(Block);
    spare->live = 0;
    spare->next = nullptr;
    return spare;
  }
  // Whole multiples of the alignment, as an aligned allocation wants.
  size = (size + kBlockSize - 1) / kBlockSize * kBlockSize;
  void* memory = ::operator new(size, kTextBlockAlignment);
  return new (memory) Block{this, size, sizeof(Block), 0, nullptr};
}

void TextStore::freeBlock(Block* block) {
  --blocks_;
  ::operator delete(static_cast<void*>(block), kTextBlockAlignment);
}

void TextStore::emptied(Block* block) {
  if (block->size != kBlockSize || spareCount_ >= kSpareBlocks) {
    freeBlock(block);
    return;
  }
  --blocks_;
  block->next = spares_;
  spares_ = block;
  ++spareCount_;
}

char* TextStore::place(std::size_t size) {
  Block* block = current_;
  // A record must start inside its block, even an empty one.
  if (block == nullptr || block->used >= block->size || block->size - block->used < size) {
    if (size > kBlockSize - sizeof(Block)) {
      // Too large for a shared block: one of its own, never placed in again.
      Block* own = newBlock(sizeof(Block) + size);
      own->used = own->size;
      own->live = 1;
      return reinterpret_cast<char*>(own) + sizeof(Block);
    }
    if (block != nullptr && block->live == 0) {
      // Nothing in it is held any more: it starts again from its beginning.
      block->used = sizeof(Block);
    } else {
      // The full block stays until its records are released.
      block = current_ = newBlock(kBlockSize);
    }
  }
  char* start = reinterpret_cast<char*>(block) + block->used;
  block->used += size;
  ++block->live;
  return start;
}

bool TextStore::grow(const char* start, std::size_t size, std::size_t newSize) {
  Block& block = blockOf(start);
  if (&block != current_) return false;
  const auto at = static_cast<std::size_t>(start - reinterpret_cast<const char*>(&block));
  if (at + size != block.used || newSize > block.size - at) return false;
  block.used = at + newSize;
  return true;
}

void TextStore::release(const char* start) {
  Block& block = blockOf(start);
  TextStore& store = *block.store;
  if (--block.live == 0 && &block != store.current_) store.emptied(&block);
}

}  // namespace kestrane

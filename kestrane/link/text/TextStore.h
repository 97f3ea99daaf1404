#pragma once
// The bytes of a text window's stored paragraphs, packed one after another in large blocks
// rather than in a heap block each: a stored line costs its characters and nothing more, and
// the scroll-back, trimmed oldest first, empties whole blocks. A record is found again from its
// start alone (blocks are aligned to their size), so a paragraph keeps one pointer to its bytes.
// A block the trim empties is kept for the lines that come next, a few at most: a full
// scroll-back takes no new memory for its new lines, and touches none it has not touched before.
#include <cstddef>
#include <cstdint>

namespace kestrane {

class TextStore {
 public:
  TextStore() = default;
  ~TextStore();
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

  // Room for a record of size bytes (none may be asked); its start. The record holds its block
  // until it is released.
  char* place(std::size_t size);
  // Makes the record at start, of size bytes, newSize bytes long where it is the last one placed
  // and its block has the room; false, with nothing changed, otherwise.
  bool grow(const char* start, std::size_t size, std::size_t newSize);
  // Lets go of a record: its block is emptied once none of its records is held and nothing more
  // is placed in it, and then kept for new records or freed.
  static void release(const char* start);
  // The store a record was placed in.
  static TextStore& of(const char* start);

  // Blocks in use: holding records, or placed in (for tests and benchmarks).
  std::size_t blockCount() const { return blocks_; }
  // Emptied blocks kept for the next records (for tests and benchmarks).
  std::size_t spareCount() const { return spareCount_; }

  // A block's size and alignment; a record too large for one gets a block of its own.
  static constexpr std::size_t kBlockSize = 16 * 1024;
  // Emptied blocks kept at most: a trimmed scroll-back empties its oldest block about as often as
  // it fills a new one, and a cleared window gives the rest back.
  static constexpr std::size_t kSpareBlocks = 2;

 private:
  struct Block;
  static Block& blockOf(const char* start);
  Block* newBlock(std::size_t size);
  void freeBlock(Block* block);
  // A block emptied of its records (not the current one): kept as a spare or freed.
  void emptied(Block* block);

  Block* current_ = nullptr;
  Block* spares_ = nullptr;
  std::size_t blocks_ = 0;
  std::size_t spareCount_ = 0;
};

}  // namespace kestrane

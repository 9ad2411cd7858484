// Cuts a received byte stream into frames: a fixed cache (the client's is 3072 bytes) that the reader
// fills only up to its free room, so no read can overrun it. A header announcing a frame that cannot fit the cache
// is reported instead of waited for, since waiting would stall the stream forever.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bingo {

class FrameAssembler {
 public:
  static constexpr int kCacheSize = 3072;

  enum class Result { NeedMore, Frame, Oversize };

  // The hall server takes larger frames from the client than the client takes from it.
  explicit FrameAssembler(int cacheSize = kCacheSize);
  int CacheSize() const { return static_cast<int>(cache_.size()); }

  // Room to read into; after a read of n bytes call Commit(n).
  std::span<uint8_t> FreeSpace();
  void Commit(int count) { end_ += count; }
  // Copies bytes in up to the free room; returns how many were taken.
  int Feed(std::span<const uint8_t> bytes);

  // Takes the first whole frame out of the cache into frame (still scrambled).
  Result Next(std::vector<uint8_t>& frame);
  // The same without a copy: frame views the cache until the next FreeSpace, Feed or Clear.
  Result Next(std::span<uint8_t>& frame);

  // The announced length (header count + 4) of the frame at the front; 0 with fewer than 4 bytes.
  uint32_t FrontLength() const;
  int Length() const { return end_ - start_; }
  void Clear() { start_ = end_ = 0; }

 private:
  void Compact();

  std::vector<uint8_t> cache_;
  // Bytes [start_, end_) are received and not yet cut; frames are taken from the front and the rest
  // moves to index 0 once per read rather than once per frame.
  int start_ = 0;
  int end_ = 0;
};

}  // namespace bingo

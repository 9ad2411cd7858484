/*
 * Received bytes enter at end_, through Feed or through FreeSpace followed by Commit, and Next
 * cuts whole frames off at start_ until it answers NeedMore. Cutting only moves start_; the next
 * FreeSpace shifts the leftover bytes to the front, which is what ends the life of earlier views.
 * Oversize consumes nothing, so the same answer comes back until Clear.
 */
#include "network/FrameAssembler.h"

#include <algorithm>
#include <cstring>

namespace bingo {

FrameAssembler::FrameAssembler(int cacheSize) : cache_(static_cast<size_t>(cacheSize < 4 ? 4 : cacheSize), 0) {}

void FrameAssembler::Compact() {
  if (start_ == 0) return;
  std::memmove(cache_.data(), cache_.data() + start_, static_cast<size_t>(end_ - start_));
  end_ -= start_;
  start_ = 0;
}

std::span<uint8_t> FrameAssembler::FreeSpace() {
  Compact();
  return std::span<uint8_t>(cache_.data() + end_, cache_.size() - static_cast<size_t>(end_));
}

int FrameAssembler::Feed(std::span<const uint8_t> bytes) {
  std::span<uint8_t> room = FreeSpace();
  int take = static_cast<int>(std::min(bytes.size(), room.size()));
  std::memcpy(room.data(), bytes.data(), static_cast<size_t>(take));
  end_ += take;
  return take;
}

uint32_t FrameAssembler::FrontLength() const {
  if (end_ - start_ < 4) return 0;
  const uint8_t* h = cache_.data() + start_;
  uint32_t head = static_cast<uint32_t>(h[0]) | (static_cast<uint32_t>(h[1]) << 8) |
                  (static_cast<uint32_t>(h[2]) << 16) | (static_cast<uint32_t>(h[3]) << 24);
  // The low 22 bits count the bytes after the 4-byte header: header bytes 0A 00 40 00 give
  // 0x40000A, masked to 10, so the frame is 14 bytes long.
  return (head & 0x3FFFFF) + 4;
}

FrameAssembler::Result FrameAssembler::Next(std::span<uint8_t>& frame) {
  if (end_ - start_ < 4) return Result::NeedMore;
  uint32_t length = FrontLength();
  if (length > cache_.size()) return Result::Oversize;
  if (static_cast<uint32_t>(end_ - start_) < length) return Result::NeedMore;
  frame = std::span<uint8_t>(cache_.data() + start_, length);
  start_ += static_cast<int>(length);
  if (start_ == end_) start_ = end_ = 0;
  return Result::Frame;
}

FrameAssembler::Result FrameAssembler::Next(std::vector<uint8_t>& frame) {
  std::span<uint8_t> view;
  Result result = Next(view);
  if (result == Result::Frame) frame.assign(view.begin(), view.end());
  return result;
}

}  // namespace bingo

#include "network/FrameAssembler.h"

#include <algorithm>
#include <cstring>

namespace bingo {

int FrameAssembler::Feed(std::span<const uint8_t> bytes) {
  int take = static_cast<int>(std::min<size_t>(bytes.size(), static_cast<size_t>(kCacheSize - length_)));
  std::memcpy(cache_.data() + length_, bytes.data(), static_cast<size_t>(take));
  length_ += take;
  return take;
}

uint32_t FrameAssembler::FrontLength() const {
  if (length_ < 4) return 0;
  uint32_t head = static_cast<uint32_t>(cache_[0]) | (static_cast<uint32_t>(cache_[1]) << 8) |
                  (static_cast<uint32_t>(cache_[2]) << 16) | (static_cast<uint32_t>(cache_[3]) << 24);
  return (head & 0x3FFFFF) + 4;
}

FrameAssembler::Result FrameAssembler::Next(std::vector<uint8_t>& frame) {
  if (length_ < 4) return Result::NeedMore;
  uint32_t length = FrontLength();
  if (length > static_cast<uint32_t>(kCacheSize)) return Result::Oversize;
  if (static_cast<uint32_t>(length_) < length) return Result::NeedMore;
  frame.assign(cache_.begin(), cache_.begin() + length);
  length_ -= static_cast<int>(length);
  std::memmove(cache_.data(), cache_.data() + length, static_cast<size_t>(length_));
  return Result::Frame;
}

}  // namespace bingo

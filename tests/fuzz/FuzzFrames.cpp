// libFuzzer target: a received byte stream cut into reads of fuzzed sizes, assembled into frames,
// unscrambled, made into packets and read with a fuzzed sequence of readers. Reader errors are the
// codec's documented answers to short or malformed bodies; anything else is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "network/CryptologyHelper.h"
#include "network/FrameAssembler.h"
#include "network/Package.h"

namespace {

void ReadAll(bingo::Package& pack, const uint8_t* ops, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    try {
      switch (ops[i] % 14) {
        case 0: pack.ReadInt(); break;
        case 1: pack.ReadUInt(); break;
        case 2: pack.ReadShort(); break;
        case 3: pack.ReadUShort(); break;
        case 4: pack.ReadLong(); break;
        case 5: pack.ReadByte(); break;
        case 6: pack.ReadFloat(); break;
        case 7: pack.ReadString(); break;
        case 8: pack.ReadByteArray(); break;
        case 9: pack.ReadIntArr(ops[i] >> 4); break;
        case 10: pack.ReadFloatArr(ops[i] >> 4); break;
        case 11: pack.ReadIntLst(); break;
        case 12: pack.Reset(); break;
        case 13: pack.m_iPosition = static_cast<int32_t>(ops[i]) * 5; break;
      }
    } catch (const std::out_of_range&) {
      return;
    } catch (const std::invalid_argument&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t key = data[0];
  const size_t piece = static_cast<size_t>(data[1] % 64) + 1;
  data += 2;
  size -= 2;
  bingo::FrameAssembler cache;
  std::vector<uint8_t> frame;
  size_t at = 0;
  while (at < size) {
    auto room = cache.FreeSpace();
    size_t n = std::min({piece, size - at, room.size()});
    if (n == 0) return 0;  // a full cache without a frame: the client closes here
    std::copy(data + at, data + at + n, room.begin());
    cache.Commit(static_cast<int>(n));
    at += n;
    while (true) {
      auto result = cache.Next(frame);
      if (result == bingo::FrameAssembler::Result::Oversize) return 0;
      if (result == bingo::FrameAssembler::Result::NeedMore) break;
      bingo::CryptologyHelper::Scramble(frame, key);
      bingo::Package pack(frame, static_cast<int>(frame.size()));
      ReadAll(pack, frame.data(), frame.size());
      (void)pack.getHexStr();
    }
  }
  return 0;
}

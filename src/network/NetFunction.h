// Byte-order conversions between this host and the big-endian order of the hall protocol.
#pragma once

#include <bit>
#include <cstdint>

namespace bingo {

// Reverses the byte order of integers on little-endian hosts and returns them unchanged on
// big-endian ones; a second swap restores the value, so hton and ntoh can share Swap.
struct NetFunction {
  template <typename T>
  static constexpr T Swap(T value) {
    if constexpr (std::endian::native == std::endian::big) {
      return value;
    } else {
      using U = std::make_unsigned_t<T>;
      // Working unsigned keeps the sign bit out of the shifts: int16_t -2 (0xFFFE) comes back as
      // 0xFEFF, which is -257.
      U u = static_cast<U>(value);
      U out = 0;
      for (unsigned i = 0; i < sizeof(T); ++i) {
        // Appends the lowest byte of u to out: for 16-bit 0x1234, out is 0x0034 after the first
        // pass and 0x3412 after the second.
        out = static_cast<U>((out << 8) | (u & 0xFF));
        u = static_cast<U>(u >> 8);
      }
      return static_cast<T>(out);
    }
  }

  static constexpr int32_t hton(int32_t v) { return Swap(v); }
  static constexpr int64_t hton(int64_t v) { return Swap(v); }
  static constexpr int16_t hton(int16_t v) { return Swap(v); }
  static constexpr uint32_t hton(uint32_t v) { return Swap(v); }
  static constexpr uint64_t hton(uint64_t v) { return Swap(v); }
  static constexpr uint16_t hton(uint16_t v) { return Swap(v); }

  static constexpr int32_t ntoh(int32_t v) { return Swap(v); }
  static constexpr int64_t ntoh(int64_t v) { return Swap(v); }
  static constexpr int16_t ntoh(int16_t v) { return Swap(v); }
  static constexpr uint32_t ntoh(uint32_t v) { return Swap(v); }
  static constexpr uint64_t ntoh(uint64_t v) { return Swap(v); }
  static constexpr uint16_t ntoh(uint16_t v) { return Swap(v); }
};

}  // namespace bingo

// Growable byte buffer of a packet: a capacity (1024 unless grown) and a count of the bytes written
// from index 0. Integers are appended big-endian, as the hall protocol carries them. Only written
// bytes have storage behind them: the rest of the capacity reads as zeros without being allocated
// or cleared, since every received frame makes one of these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bingo {

class AutoBuffer {
 public:
  explicit AutoBuffer(int size = 1024);
  // Capacity of size bytes (or the data's length when longer) holding data from index 0.
  AutoBuffer(std::span<const uint8_t> data, int size);

  int GetDataCount() const { return m_iDataCount; }
  int GetReserveCount() const { return m_iCapacity - m_iDataCount; }
  int Capacity() const { return m_iCapacity; }

  // The byte at index as a reader sees it: zero past the data; std::out_of_range outside the capacity.
  uint8_t At(int index) const;
  // count readable bytes from index; the caller has checked that they lie inside the capacity. Bytes
  // past the stored ones are zero-filled on first demand only.
  const uint8_t* View(int index, int count) {
    if (static_cast<size_t>(index) + static_cast<size_t>(count) > m_Buffer.size()) StoreZerosUpTo(index + count);
    return m_Buffer.data() + index;
  }

  void Clear(int count);
  // Takes count bytes of buffer from offset; back appends, otherwise they go in front of the data.
  void WriteBuffer(std::span<const uint8_t> buffer, int offset, int count, bool back);
  void WriteBuffer(std::span<const uint8_t> buffer);

  void Write(int32_t value);
  void Write(uint32_t value);
  void Write(int16_t value);
  void Write(uint16_t value);
  void Write(int64_t value);
  void Write(uint8_t value);
  void Write(std::string_view value);
  void Write(const char* value) { Write(std::string_view(value)); }
  void Write(const std::string& value) { Write(std::string_view(value)); }
  void Write(std::span<const uint8_t> value);
  void Write(const std::vector<uint8_t>& value) { Write(std::span<const uint8_t>(value)); }
  void Write(std::span<const uint8_t> value, int len);

  // The stored bytes: the data from index 0, possibly followed by zeros; never longer than the
  // capacity.
  std::vector<uint8_t> m_Buffer;
  int32_t m_iDataCount = 0;

 private:
  void StoreZerosUpTo(int end);
  void Append(const uint8_t* bytes, int count);
  template <typename T>
  void AppendBigEndian(T value);

  int32_t m_iCapacity = 0;
};

}  // namespace bingo

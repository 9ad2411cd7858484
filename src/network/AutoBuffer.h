// Growable byte buffer of a packet: zeroed storage whose length is the capacity, and a count of the
// bytes written from index 0. Integers are appended big-endian, as the hall protocol carries them.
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
  // Storage of size bytes holding data from index 0, the rest zeros.
  AutoBuffer(std::span<const uint8_t> data, int size);

  int GetDataCount() const { return m_iDataCount; }
  int GetReserveCount() const { return static_cast<int>(m_Buffer.size()) - m_iDataCount; }
  int Capacity() const { return static_cast<int>(m_Buffer.size()); }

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

  std::vector<uint8_t> m_Buffer;
  int32_t m_iDataCount = 0;

 private:
  void Append(const uint8_t* bytes, int count);
  template <typename T>
  void AppendBigEndian(T value);
};

}  // namespace bingo

#include "network/AutoBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "network/NetFunction.h"

namespace bingo {

AutoBuffer::AutoBuffer(int size) : m_Buffer(static_cast<size_t>(size < 0 ? 0 : size), 0) {}

AutoBuffer::AutoBuffer(std::span<const uint8_t> data, int size) {
  size_t capacity = std::max(data.size(), static_cast<size_t>(size < 0 ? 0 : size));
  // One pass over the storage: the data copied, only the tail zeroed.
  m_Buffer.reserve(capacity);
  m_Buffer.assign(data.begin(), data.end());
  m_Buffer.resize(capacity, 0);
  m_iDataCount = static_cast<int32_t>(data.size());
}

void AutoBuffer::Clear(int count) {
  if (count < 0 || count >= m_iDataCount) {
    m_iDataCount = 0;
    return;
  }
  std::memmove(m_Buffer.data(), m_Buffer.data() + count, static_cast<size_t>(m_iDataCount - count));
  m_iDataCount -= count;
  // Bytes past the data must read as zeros again (readers are bounded by the capacity only).
  std::memset(m_Buffer.data() + m_iDataCount, 0, static_cast<size_t>(count));
}

void AutoBuffer::WriteBuffer(std::span<const uint8_t> buffer, int offset, int count, bool back) {
  if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > buffer.size()) {
    throw std::out_of_range("AutoBuffer.WriteBuffer: range outside the source");
  }
  if (count == 0) return;
  if (GetReserveCount() < count) {
    std::vector<uint8_t> grown(static_cast<size_t>(m_iDataCount) + static_cast<size_t>(count), 0);
    std::memcpy(grown.data(), m_Buffer.data(), static_cast<size_t>(m_iDataCount));
    m_Buffer.swap(grown);
  }
  const uint8_t* src = buffer.data() + offset;
  if (back) {
    std::memcpy(m_Buffer.data() + m_iDataCount, src, static_cast<size_t>(count));
  } else {
    std::memmove(m_Buffer.data() + count, m_Buffer.data(), static_cast<size_t>(m_iDataCount));
    std::memcpy(m_Buffer.data(), src, static_cast<size_t>(count));
  }
  m_iDataCount += count;
}

void AutoBuffer::WriteBuffer(std::span<const uint8_t> buffer) {
  WriteBuffer(buffer, 0, static_cast<int>(buffer.size()), true);
}

void AutoBuffer::Append(const uint8_t* bytes, int count) {
  WriteBuffer(std::span<const uint8_t>(bytes, static_cast<size_t>(count)), 0, count, true);
}

template <typename T>
void AutoBuffer::AppendBigEndian(T value) {
  T net = NetFunction::hton(value);
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &net, sizeof(T));
  Append(bytes, sizeof(T));
}

void AutoBuffer::Write(int32_t value) { AppendBigEndian(value); }
void AutoBuffer::Write(uint32_t value) { AppendBigEndian(value); }
void AutoBuffer::Write(int16_t value) { AppendBigEndian(value); }
void AutoBuffer::Write(uint16_t value) { AppendBigEndian(value); }
void AutoBuffer::Write(int64_t value) { AppendBigEndian(value); }
void AutoBuffer::Write(uint8_t value) { Append(&value, 1); }

void AutoBuffer::Write(std::string_view value) {
  // The u16 count cannot describe more; a silently wrapped count would desynchronise the peer.
  if (value.size() > 0xFFFF) throw std::length_error("string longer than 65535 bytes");
  AppendBigEndian(static_cast<uint16_t>(value.size()));
  Append(reinterpret_cast<const uint8_t*>(value.data()), static_cast<int>(value.size()));
}

void AutoBuffer::Write(std::span<const uint8_t> value) {
  if (value.size() > 0xFFFF) throw std::length_error("byte array longer than 65535 bytes");
  AppendBigEndian(static_cast<uint16_t>(value.size()));
  Append(value.data(), static_cast<int>(value.size()));
}

void AutoBuffer::Write(std::span<const uint8_t> value, int len) {
  if (len < 0 || static_cast<size_t>(len) > value.size()) {
    throw std::out_of_range("byte array shorter than the given length");
  }
  AppendBigEndian(static_cast<int32_t>(len));
  Append(value.data(), len);
}

}  // namespace bingo

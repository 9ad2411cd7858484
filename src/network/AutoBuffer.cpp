/*
 * Stores packet bytes and appends values in network byte order. The typed writes all end in the
 * four-argument WriteBuffer, the one place where data is added and the capacity can grow. Three
 * sizes matter: the data count, the stored bytes and the capacity, each no larger than the next.
 * Stored bytes past the data are zeros, which readers may see.
 */
#include "network/AutoBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "network/NetFunction.h"

namespace bingo {

AutoBuffer::AutoBuffer(int size) : m_iCapacity(size < 0 ? 0 : size) {}

AutoBuffer::AutoBuffer(std::span<const uint8_t> data, int size)
    : m_Buffer(data.begin(), data.end()),
      m_iDataCount(static_cast<int32_t>(data.size())),
      m_iCapacity(std::max(static_cast<int32_t>(data.size()), size < 0 ? 0 : size)) {}

// With capacity 1024 and 3 stored bytes, At(3) gives 0 and At(1024) throws.
uint8_t AutoBuffer::At(int index) const {
  if (index < 0 || index >= m_iCapacity) throw std::out_of_range("AutoBuffer index outside the capacity");
  return static_cast<size_t>(index) < m_Buffer.size() ? m_Buffer[static_cast<size_t>(index)] : uint8_t{0};
}

// Extends the storage but not the data count, so a later append still starts right behind the real
// data.
void AutoBuffer::StoreZerosUpTo(int end) {
  if (end > m_iCapacity) throw std::out_of_range("AutoBuffer view outside the capacity");
  if (static_cast<size_t>(end) > m_Buffer.size()) m_Buffer.resize(static_cast<size_t>(end), 0);
}

// Drops count bytes from the front: of 10 bytes, Clear(4) moves bytes 4 to 9 down to 0 and leaves
// 6. A negative count, or one reaching the end, empties the buffer. The capacity stays.
void AutoBuffer::Clear(int count) {
  if (count < 0 || count >= m_iDataCount) {
    m_iDataCount = 0;
    m_Buffer.clear();
    return;
  }
  std::memmove(m_Buffer.data(), m_Buffer.data() + count, static_cast<size_t>(m_iDataCount - count));
  m_iDataCount -= count;
  // Bytes past the data must read as zeros again (readers are bounded by the capacity only).
  m_Buffer.resize(static_cast<size_t>(m_iDataCount));
}

void AutoBuffer::WriteBuffer(std::span<const uint8_t> buffer, int offset, int count, bool back) {
  if (offset < 0 || count < 0 || static_cast<size_t>(offset) + static_cast<size_t>(count) > buffer.size()) {
    throw std::out_of_range("AutoBuffer.WriteBuffer: range outside the source");
  }
  if (count == 0) return;
  // The capacity grows to exactly what the data needs, as before; the storage grows as a vector does.
  m_iCapacity = std::max(m_iCapacity, m_iDataCount + count);
  const size_t newCount = static_cast<size_t>(m_iDataCount) + static_cast<size_t>(count);
  if (m_Buffer.size() < newCount) {
    if (m_Buffer.capacity() < newCount) {
      // The first small write reserves 64 bytes. Later the storage at least doubles, from 64 to
      // 128 when 65 are needed, but this request stays within the packet's capacity.
      m_Buffer.reserve(std::min(static_cast<size_t>(m_iCapacity), std::max({newCount, 2 * m_Buffer.capacity(), size_t{64}})));
    }
    m_Buffer.resize(newCount);
  }
  const uint8_t* src = buffer.data() + offset;
  if (back) {
    // Written at the data count, not at the end of the vector, because a view may have stored
    // zeros there.
    std::memcpy(m_Buffer.data() + m_iDataCount, src, static_cast<size_t>(count));
  } else {
    // Old and new places can overlap, hence memmove; it must run before the new bytes overwrite
    // the front.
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
  // The int16 value 258 goes out as the bytes 1, 2.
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
  // "Hi" becomes 0, 2, 72, 105; an empty string is just the two zero count bytes. The length test
  // comes first, so a refused string leaves the buffer unchanged.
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
  // This overload writes a 32-bit count, unlike the 16-bit one above, so the reader must expect
  // the matching form.
  AppendBigEndian(static_cast<int32_t>(len));
  Append(value.data(), len);
}

}  // namespace bingo

/*
 * Builds frames to send and reads received ones through one shared cursor, m_iPosition. Fields
 * carry no type tag, so reads must follow the order and widths in which the sender wrote them. A
 * received frame has its header at 0, command at 4 and body at 8, which is where Reset() puts the
 * cursor; a packet built here starts with the command, so its body begins at 4, where
 * ResetLocalMessage() points.
 */
#include "network/Package.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/base/ValueRules.h"

namespace bingo {

Package::Package(PackCommand pid)
    : msgid(pid), mid(static_cast<int32_t>(pid)), m_Buffer(kDefaultCapacity) {
  m_Buffer.Write(static_cast<int32_t>(pid));
}

namespace {
// Runs in the constructor's initializer list, so a bad len throws before any byte is copied;
// first() itself has undefined behaviour when asked for more than the span holds.
std::span<const uint8_t> FramePrefix(std::span<const uint8_t> buffer, int len) {
  if (len < 0 || static_cast<size_t>(len) > buffer.size()) {
    throw std::out_of_range("Package: frame length outside the buffer");
  }
  return buffer.first(static_cast<size_t>(len));
}
}  // namespace

Package::Package(std::span<const uint8_t> buffer, int len)
    : msgid(static_cast<PackCommand>(0)), mid(0), m_Buffer(FramePrefix(buffer, len), kDefaultCapacity) {
  m_iPosition = kHeaderSize;
  mid = ReadInt();
  msgid = static_cast<PackCommand>(mid);
}

namespace {

int32_t ListInt(std::string_view piece) {
  auto value = engine::ParseInt32(piece);
  if (!value) throw std::invalid_argument("list piece is not an integer: \"" + std::string(piece) + "\"");
  return *value;
}

float ListFloat(std::string_view piece) {
  auto value = engine::ParseFloat32(piece);
  if (!value) throw std::invalid_argument("list piece is not a number: \"" + std::string(piece) + "\"");
  return *value;
}

}  // namespace

void Package::ThrowPastCapacity(int width) const {
  throw std::out_of_range("Package read of " + std::to_string(width) + " bytes past the capacity at " +
                          std::to_string(m_iPosition) + " (command " + std::to_string(mid) + ")");
}

const uint8_t* Package::TakeBeyondStored(int width) {
  // Subtracting width from the capacity, rather than adding it to the cursor, keeps a cursor near
  // the int limit from overflowing.
  if (m_iPosition < 0 || m_iPosition > m_Buffer.Capacity() - width) ThrowPastCapacity(width);
  const uint8_t* p = m_Buffer.View(m_iPosition, width);
  m_iPosition += width;
  return p;
}

double Package::ReadFloat() {
  // The one little-endian field of the protocol.
  const uint8_t* p = Take(8);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string Package::ReadString() {
  int count = ReadUShort();
  const uint8_t* p = Take(count);
  std::string_view text(reinterpret_cast<const char*>(p), static_cast<size_t>(count));
  // Strips NULs at both ends but keeps inner ones: the bytes 00 41 42 00 give "AB". The cursor has
  // already passed all count bytes.
  size_t first = text.find_first_not_of('\0');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of('\0');
  return std::string(text.substr(first, last - first + 1));
}

std::vector<uint8_t> Package::ReadByteArray() {
  int count = ReadUShort();
  const uint8_t* p = Take(count);
  return std::vector<uint8_t>(p, p + count);
}

std::vector<int32_t> Package::ReadIntArr(int len) {
  std::string text = ReadString();
  // len matters only here: an empty field gives len zeros, while "3#5" gives two values even when
  // len is 4.
  if (text.empty()) {
    if (len < 0) throw std::out_of_range("ReadIntArr: negative length");
    return std::vector<int32_t>(static_cast<size_t>(len), 0);
  }
  std::vector<int32_t> values;
  for (std::string_view piece : engine::SplitKeepEmpty(text, '#')) values.push_back(ListInt(piece));
  return values;
}

std::vector<float> Package::ReadFloatArr(int len) {
  std::string text = ReadString();
  if (text.empty()) {
    if (len < 0) throw std::out_of_range("ReadFloatArr: negative length");
    return std::vector<float>(static_cast<size_t>(len), 0.0f);
  }
  std::vector<float> values;
  for (std::string_view piece : engine::SplitKeepEmpty(text, '#')) values.push_back(ListFloat(piece));
  return values;
}

std::vector<int32_t> Package::ReadIntLst() {
  std::string text = ReadString();
  // Unlike ReadIntArr, outer separators are dropped, so "#3#5#" gives 3 and 5; a doubled inner one
  // still hands ListInt an empty piece.
  std::string_view trimmed = text;
  while (!trimmed.empty() && trimmed.front() == '#') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == '#') trimmed.remove_suffix(1);
  std::vector<int32_t> values;
  if (trimmed.empty()) return values;
  for (std::string_view piece : engine::SplitKeepEmpty(trimmed, '#')) values.push_back(ListInt(piece));
  return values;
}

std::vector<uint8_t> Package::GetBuffer() const {
  uint32_t n = static_cast<uint32_t>(m_Buffer.GetDataCount());
  if (n > kMaxFrameCount) throw std::length_error("packet larger than a frame header can describe");
  // The flag sits above the low 22 bits, which hold the data count without the header. With flag
  // 163 and 12 data bytes, head is 0x28C0000C and goes out low byte first: 0C 00 C0 28.
  uint32_t head = (static_cast<uint32_t>(flagHead) << 22) | n;
  std::vector<uint8_t> frame(static_cast<size_t>(n) + kHeaderSize);
  frame[0] = static_cast<uint8_t>(head);
  frame[1] = static_cast<uint8_t>(head >> 8);
  frame[2] = static_cast<uint8_t>(head >> 16);
  frame[3] = static_cast<uint8_t>(head >> 24);
  std::memcpy(frame.data() + kHeaderSize, m_Buffer.m_Buffer.data(), n);
  return frame;
}

std::string Package::getHexStr() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::vector<uint8_t> frame = GetBuffer();
  std::string hex;
  hex.reserve(frame.size() * 2);
  for (uint8_t b : frame) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0xF]);
  }
  return hex;
}

}  // namespace bingo

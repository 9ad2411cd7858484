// One protocol message: a command number and its bytes with a read cursor. A packet made here holds
// the command at index 0 then the body; a received one holds the whole unscrambled frame, header
// first. Reads are bounded by the capacity, not by the data count: missing trailing fields of a short
// message read as zeros, and a read past the capacity throws std::out_of_range to the reader.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/AutoBuffer.h"
#include "network/PackCommand.h"

namespace bingo {

class Package {
 public:
  static constexpr int kDefaultCapacity = 1024;
  static constexpr int kHeaderSize = 4;
  static constexpr int kBodyStart = 8;
  static constexpr int32_t kClientFlag = 163;
  static constexpr uint32_t kMaxFrameCount = 0x3FFFFF;

  explicit Package(PackCommand pid);
  explicit Package(int32_t pid) : Package(static_cast<PackCommand>(pid)) {}
  // A received frame (header included) of len bytes.
  Package(std::span<const uint8_t> buffer, int len);
  Package(const std::vector<uint8_t>& buffer, int len) : Package(std::span<const uint8_t>(buffer), len) {}

  void Write(int32_t value) { m_Buffer.Write(value); }
  void Write(uint32_t value) { m_Buffer.Write(value); }
  void Write(int16_t value) { m_Buffer.Write(value); }
  void WriteShort(int16_t value) { m_Buffer.Write(value); }
  void Write(uint16_t value) { m_Buffer.Write(value); }
  void Write(int64_t value) { m_Buffer.Write(value); }
  void Write(uint8_t value) { m_Buffer.Write(value); }
  void Write(std::string_view value) { m_Buffer.Write(value); }
  void Write(const char* value) { m_Buffer.Write(std::string_view(value ? value : "")); }
  void Write(const std::string& value) { m_Buffer.Write(std::string_view(value)); }
  void Write(std::span<const uint8_t> value) { m_Buffer.Write(value); }
  void Write(const std::vector<uint8_t>& value) { m_Buffer.Write(std::span<const uint8_t>(value)); }
  void Write(std::span<const uint8_t> value, int len) { m_Buffer.Write(value, len); }
  void Write(const std::vector<uint8_t>& value, int len) { m_Buffer.Write(std::span<const uint8_t>(value), len); }

  int32_t ReadInt() { return static_cast<int32_t>(LoadBig<uint32_t>(Take(4))); }
  uint32_t ReadUInt() { return LoadBig<uint32_t>(Take(4)); }
  int16_t ReadShort() { return static_cast<int16_t>(LoadBig<uint16_t>(Take(2))); }
  uint16_t ReadUShort() { return LoadBig<uint16_t>(Take(2)); }
  int64_t ReadLong() { return static_cast<int64_t>(LoadBig<uint64_t>(Take(8))); }
  uint8_t ReadByte() { return *Take(1); }
  double ReadFloat();
  std::string ReadString();
  std::vector<uint8_t> ReadByteArray();
  std::vector<int32_t> ReadIntArr(int len);
  std::vector<float> ReadFloatArr(int len);
  std::vector<int32_t> ReadIntLst();

  void Reset() { m_iPosition = kBodyStart; }
  void ResetLocalMessage() { m_iPosition = kHeaderSize; }
  uint16_t getLen() const { return static_cast<uint16_t>(m_Buffer.GetDataCount()); }
  // Header plus data, ready to scramble and send.
  std::vector<uint8_t> GetBuffer() const;
  std::string getHexStr() const;

  static int64_t GetPackageFlag(int32_t head) { return static_cast<int64_t>(static_cast<uint32_t>(head) / 4194304u); }
  static int32_t GetPackageHeadSize(int32_t head) { return head & 0x3FFFFF; }

  PackCommand msgid;
  int32_t mid;
  int32_t flagHead = kClientFlag;
  AutoBuffer m_Buffer;
  int32_t m_iPosition = 0;

 private:
  // Readers run for every field of every message, so the bounds check stays inline and the throw
  // goes out of line.
  const uint8_t* Take(int width) {
    // One compare on the common road: the bytes are stored. A negative cursor wraps to a huge value
    // and takes the slow road, which checks the capacity.
    const size_t at = static_cast<size_t>(static_cast<uint32_t>(m_iPosition));
    if (m_iPosition >= 0 && at + static_cast<size_t>(width) <= m_Buffer.m_Buffer.size()) {
      m_iPosition += width;
      return m_Buffer.m_Buffer.data() + at;
    }
    return TakeBeyondStored(width);
  }
  const uint8_t* TakeBeyondStored(int width);
  [[noreturn]] void ThrowPastCapacity(int width) const;
  template <typename T>
  static T LoadBig(const uint8_t* p) {
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>((v << 8) | p[i]);
    return v;
  }
};

}  // namespace bingo

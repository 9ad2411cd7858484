/*
 * Pins down the byte layout that Package and AutoBuffer write and read. A packet built from a
 * command holds four command bytes and then the body; GetBuffer puts a four-byte header in front,
 * and a Package made from such a frame starts reading at 8. The tests either write values and
 * inspect the raw bytes through Data and Body, or wrap hand-made bytes with Received and read them
 * back. Integers and counts in the body are big-endian, while the frame header and the doubles of
 * ReadFloat are little-endian.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/AutoBuffer.h"
#include "network/NetFunction.h"
#include "network/Package.h"

namespace bingo {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Data(const Package& p) {
  return Bytes(p.m_Buffer.m_Buffer.begin(), p.m_Buffer.m_Buffer.begin() + p.m_Buffer.GetDataCount());
}

// Skips the four command bytes, so it suits packets built from a command. A received one also
// carries the frame header in its data.
Bytes Body(const Package& p) {
  Bytes d = Data(p);
  return Bytes(d.begin() + 4, d.end());
}

// A received packet whose frame carries the given body after command 101.
Package Received(const Bytes& body, int32_t command = 101) {
  // WriteBuffer appends the bytes as they are, without a count, so a test can build malformed
  // bodies too. Going through GetBuffer gives the frame a matching header.
  Package out(static_cast<PackCommand>(command));
  out.m_Buffer.WriteBuffer(body);
  Bytes frame = out.GetBuffer();
  return Package(frame, static_cast<int>(frame.size()));
}

TEST(PackageCodec, WritersProduceBigEndianImages) {
  struct Case {
    const char* name;
    std::function<void(Package&)> write;
    Bytes bytes;
  };
  // The two byte array forms differ: without a length the count takes two bytes and covers the
  // whole array, with one it takes four bytes and only that many elements follow.
  const std::vector<Case> cases = {
      {"i32", [](Package& p) { p.Write(int32_t{4}); }, {0, 0, 0, 4}},
      {"u32", [](Package& p) { p.Write(uint32_t{0xA1B2C3D4}); }, {0xA1, 0xB2, 0xC3, 0xD4}},
      {"i16", [](Package& p) { p.Write(int16_t{-2}); }, {0xFF, 0xFE}},
      {"WriteShort", [](Package& p) { p.WriteShort(int16_t{258}); }, {0x01, 0x02}},
      {"u16", [](Package& p) { p.Write(uint16_t{0xFFFE}); }, {0xFF, 0xFE}},
      {"i64", [](Package& p) { p.Write(int64_t{1}); }, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"i64 high", [](Package& p) { p.Write(int64_t{0x0102030405060708}); }, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"byte", [](Package& p) { p.Write(uint8_t{0x9C}); }, {0x9C}},
      {"string", [](Package& p) { p.Write(std::string("abc")); }, {0, 3, 'a', 'b', 'c'}},
      {"empty string", [](Package& p) { p.Write(std::string()); }, {0, 0}},
      {"null string", [](Package& p) { p.Write(static_cast<const char*>(nullptr)); }, {0, 0}},
      {"utf8 string", [](Package& p) { p.Write(std::string("é")); }, {0, 2, 0xC3, 0xA9}},
      {"byte array", [](Package& p) { p.Write(Bytes{0x0A, 0x0B}); }, {0, 2, 0x0A, 0x0B}},
      {"byte array with len", [](Package& p) { p.Write(Bytes{7, 8, 9}, 2); }, {0, 0, 0, 2, 7, 8}},
  };
  for (const Case& c : cases) {
    Package p(PackCommand::CS_Login);
    c.write(p);
    EXPECT_EQ(Body(p), c.bytes) << c.name;
    EXPECT_EQ(p.m_iPosition, 0) << c.name << ": writes never move the cursor";
  }
}

TEST(PackageCodec, EveryWriterRoundTripsThroughItsReader) {
  // Values sit at or near the limits of their types, so a wrong width or sign would change them.
  Package out(PackCommand::SC_Login_Ret);
  out.Write(int32_t{-123456789});
  out.Write(uint32_t{4000000000u});
  out.Write(int16_t{-32768});
  out.Write(uint16_t{65535});
  out.Write(int64_t{-9000000000000000000LL});
  out.Write(uint8_t{255});
  out.Write(std::string("héllo"));
  out.Write(Bytes{1, 2, 3});
  out.Write(std::string("3#-5# 7 "));
  out.Write(std::string("1.5#-0.25"));
  out.Write(std::string("#4#5#"));
  Bytes frame = out.GetBuffer();
  Package in(frame, static_cast<int>(frame.size()));
  EXPECT_EQ(in.m_iPosition, 8);
  EXPECT_EQ(in.msgid, PackCommand::SC_Login_Ret);
  EXPECT_EQ(in.mid, 101);
  // The body carries no type marks, so the reads must follow the exact order of the writes.
  EXPECT_EQ(in.ReadInt(), -123456789);
  EXPECT_EQ(in.ReadUInt(), 4000000000u);
  EXPECT_EQ(in.ReadShort(), -32768);
  EXPECT_EQ(in.ReadUShort(), 65535);
  EXPECT_EQ(in.ReadLong(), -9000000000000000000LL);
  EXPECT_EQ(in.ReadByte(), 255);
  EXPECT_EQ(in.ReadString(), "héllo");
  EXPECT_EQ(in.ReadByteArray(), (Bytes{1, 2, 3}));
  EXPECT_EQ(in.ReadIntArr(0), (std::vector<int32_t>{3, -5, 7}));
  EXPECT_EQ(in.ReadFloatArr(0), (std::vector<float>{1.5f, -0.25f}));
  EXPECT_EQ(in.ReadIntLst(), (std::vector<int32_t>{4, 5}));
  in.Reset();
  EXPECT_EQ(in.ReadInt(), -123456789) << "Reset goes back to the first body byte";
}

TEST(PackageCodec, ClientPacketLayoutLengthAndHex) {
  Package login(PackCommand::CS_Login);
  login.Write(int32_t{0});
  EXPECT_EQ(Data(login), (Bytes{0, 0, 0, 0x64, 0, 0, 0, 0}));
  EXPECT_EQ(login.getLen(), 8);
  EXPECT_EQ(login.flagHead, 163);
  Package heart(PackCommand::SC_Heart);
  // The header is 163 shifted left by 22, which is 0x28C00000, plus the length 4 of command and
  // body. Stored low byte first that gives 04 00 C0 28, followed by command 4 in big-endian.
  EXPECT_EQ(heart.getHexStr(), "0400C02800000004");
  login.ResetLocalMessage();
  EXPECT_EQ(login.ReadInt(), 0);
}

TEST(PackageCodec, ReadFloatIsLittleEndianDouble) {
  // 1.0 is 0x3FF0000000000000, so its F0 3F comes last. Each read takes eight bytes although the
  // method is called ReadFloat.
  Package p = Received({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x18, 0x2D, 0x44, 0x54, 0xFB, 0x21, 0x09, 0x40});
  EXPECT_EQ(p.ReadFloat(), 1.0);
  EXPECT_DOUBLE_EQ(p.ReadFloat(), 3.141592653589793);
}

TEST(PackageCodec, StringsTrimNulAtBothEnds) {
  struct Case {
    Bytes bytes;
    std::string text;
  };
  // NULs go from both ends but stay in the middle, hence the explicit length 3 for the expected
  // text, which would otherwise stop at the NUL.
  const std::vector<Case> cases = {
      {{0, 0}, ""},
      {{0, 4, 'a', 'b', 0, 0}, "ab"},
      {{0, 4, 0, 'a', 'b', 0}, "ab"},
      {{0, 3, 'a', 0, 'b'}, std::string("a\0b", 3)},
      {{0, 2, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    Package p = Received(c.bytes);
    EXPECT_EQ(p.ReadString(), c.text);
    // The cursor moves by the count, not by the trimmed text: "ab" with count 4 ends at 8 + 2 + 4
    // = 14.
    EXPECT_EQ(p.m_iPosition, 8 + static_cast<int>(c.bytes.size()));
  }
}

TEST(PackageCodec, HashListsFollowTheirRules) {
  struct Case {
    std::string text;
    int len;
    std::vector<int32_t> arr;  // ReadIntArr
    bool arrThrows;
    std::vector<int32_t> lst;  // ReadIntLst
    bool lstThrows;
  };
  // The length argument matters only for empty text, where ReadIntArr returns that many zeros; "9"
  // with length 3 gives one element. ReadIntLst drops hashes at both ends first, so "#3#5#" gives
  // 3 and 5 and "###" gives an empty list, while ReadIntArr rejects the empty pieces. An empty
  // piece in the middle, or a number too large for int32, fails in both.
  const std::vector<Case> cases = {
      {"", 3, {0, 0, 0}, false, {}, false},
      {"9", 3, {9}, false, {9}, false},
      {"3#5#7", 0, {3, 5, 7}, false, {3, 5, 7}, false},
      {"#3#5#", 0, {}, true, {3, 5}, false},
      {"3#5#", 0, {}, true, {3, 5}, false},
      {"+3# -4 #\t5", 0, {3, -4, 5}, false, {3, -4, 5}, false},
      {"###", 2, {}, true, {}, false},
      {"3#x", 0, {}, true, {}, true},
      {"3##4", 0, {}, true, {}, true},
      {"99999999999", 0, {}, true, {}, true},
  };
  for (const Case& c : cases) {
    Bytes s = {static_cast<uint8_t>(c.text.size() >> 8), static_cast<uint8_t>(c.text.size())};
    s.insert(s.end(), c.text.begin(), c.text.end());
    Package a = Received(s);
    if (c.arrThrows) {
      EXPECT_THROW(a.ReadIntArr(c.len), std::invalid_argument) << c.text;
    } else {
      EXPECT_EQ(a.ReadIntArr(c.len), c.arr) << c.text;
    }
    // A second packet, because the first read may already have moved the cursor.
    Package l = Received(s);
    if (c.lstThrows) {
      EXPECT_THROW(l.ReadIntLst(), std::invalid_argument) << c.text;
    } else {
      EXPECT_EQ(l.ReadIntLst(), c.lst) << c.text;
    }
  }
  Package f = Received({0, 0});
  EXPECT_EQ(f.ReadFloatArr(2), (std::vector<float>{0.0f, 0.0f}));
  // Common library parsers accept "nan" as a float, so the reader has to refuse it itself.
  Package bad = Received({0, 3, 'n', 'a', 'n'});
  EXPECT_THROW(bad.ReadFloatArr(0), std::invalid_argument);
}

TEST(PackageCodec, ReadsWithinCapacityYieldZerosAndPastItThrow) {
  Bytes frame = {4, 0, 0xC0, 0x28, 0, 0, 0, 101};
  Package p(frame, 8);
  EXPECT_EQ(p.m_Buffer.m_Buffer.size(), 8u) << "the free capacity has no storage behind it";
  EXPECT_EQ(p.m_iPosition, 8);
  EXPECT_EQ(p.ReadInt(), 0) << "free capacity reads as zero";
  EXPECT_EQ(p.ReadString(), "");
  // 1020 + 4 ends exactly at the capacity of 1024, so this read fits and the next byte does not.
  p.m_iPosition = 1020;
  EXPECT_EQ(p.ReadInt(), 0);
  EXPECT_THROW(p.ReadByte(), std::out_of_range);
  // 1017 + 8 is 1025, one byte too many.
  p.m_iPosition = 1017;
  EXPECT_THROW(p.ReadLong(), std::out_of_range);
  EXPECT_EQ(p.m_iPosition, 1017) << "a failed read leaves the cursor";
  p.m_iPosition = 1022;
  EXPECT_EQ(p.ReadString(), "") << "a count of 0 in the last two bytes still fits";
  p.m_iPosition = 1023;
  EXPECT_THROW(p.ReadString(), std::out_of_range);
  Bytes countAtTheEnd(1022, 0);
  countAtTheEnd[1021] = 0x10;  // count 16 at 1020 runs past 1024
  Package last(countAtTheEnd, 1022);
  last.m_iPosition = 1020;
  EXPECT_THROW(last.ReadString(), std::out_of_range);
  // A string is read in two steps, so a failure in the second leaves the cursor behind the count.
  // Code that catches the exception cannot assume it is back at the start of the string.
  EXPECT_EQ(last.m_iPosition, 1022) << "the count was read, the text was refused";
  p.m_iPosition = -1;
  EXPECT_THROW(p.ReadByte(), std::out_of_range);

  Bytes big(2000, 0);
  // The header length leaves out the header's own four bytes: 2000 - 4 = 1996, or 0x07CC, stored
  // as CC 07. A frame above 1024 bytes gets a capacity of exactly its size.
  big[0] = static_cast<uint8_t>(1996 & 0xFF);
  big[1] = static_cast<uint8_t>(1996 >> 8);
  big[1999] = 7;
  Package grown(big, 2000);
  EXPECT_EQ(grown.m_Buffer.Capacity(), 2000);
  grown.m_iPosition = 1999;
  EXPECT_EQ(grown.ReadByte(), 7);
}

TEST(PackageCodec, WritesAfterAReadPastTheDataLandAtTheDataEnd) {
  Package p(PackCommand::CS_Login);
  p.m_iPosition = 100;
  EXPECT_EQ(p.ReadInt(), 0);
  // Writes append at the data count, not at the cursor. Data therefore grows from 4 by 4 for the
  // integer and by 2 + 2 for the string, giving 12, however far the read went.
  p.Write(int32_t{7});
  p.Write(std::string("ab"));
  EXPECT_EQ(p.getLen(), 12);
  p.ResetLocalMessage();
  EXPECT_EQ(p.ReadInt(), 7);
  EXPECT_EQ(p.ReadString(), "ab");
  EXPECT_EQ(p.ReadInt(), 0) << "past the data";
  p.m_iPosition = 100;
  EXPECT_EQ(p.ReadInt(), 0);
  // 12 bytes of data plus the header: the reads past the end did not lengthen the packet.
  EXPECT_EQ(p.GetBuffer().size(), 16u);
}

TEST(PackageCodec, ByteArrayReadLeavesPacketBytes) {
  Package p = Received({0, 2, 0x0A, 0x0B});
  Bytes before = Data(p);
  // Decoding the big-endian count must not swap bytes inside the packet's own storage.
  EXPECT_EQ(p.ReadByteArray(), (Bytes{0x0A, 0x0B}));
  EXPECT_EQ(Data(p), before);
}

TEST(PackageCodec, OverlongStringsAndArraysAreRejected) {
  Package p(PackCommand::CS_Login);
  // A two-byte count can express at most 65535. The check has to come before the first byte is
  // appended, or a refused write would leave half a field behind.
  EXPECT_THROW(p.Write(std::string(70000, 'x')), std::length_error);
  EXPECT_THROW(p.Write(Bytes(65536, 1)), std::length_error);
  EXPECT_THROW(p.Write(Bytes{1, 2}, 3), std::out_of_range);
  EXPECT_EQ(p.getLen(), 4) << "a rejected write appends nothing";
  p.Write(std::string(65535, 'y'));
  EXPECT_EQ(p.m_Buffer.GetDataCount(), 4 + 2 + 65535) << "storage grows to exactly the needed size";
  EXPECT_EQ(p.m_Buffer.Capacity(), 4 + 2 + 65535);
}

TEST(PackageCodec, HeaderFlagAndSize) {
  // The flag takes the upper 10 bits and the size the lower 22. With all bits set they must read
  // 1023 and 0x3FFFFF, so the sign of the int32 must not leak into the flag.
  int32_t head = static_cast<int32_t>((163u << 22) | 0x12345u);
  EXPECT_EQ(Package::GetPackageFlag(head), 163);
  EXPECT_EQ(Package::GetPackageHeadSize(head), 0x12345);
  int32_t max = static_cast<int32_t>(0xFFFFFFFFu);
  EXPECT_EQ(Package::GetPackageFlag(max), 1023);
  EXPECT_EQ(Package::GetPackageHeadSize(max), 0x3FFFFF);
}

TEST(AutoBufferOps, ClearAndFrontInsert) {
  AutoBuffer b(3);
  b.WriteBuffer(Bytes{1, 2, 3});
  // Drops the first two bytes and moves the remaining 3 to the front.
  b.Clear(2);
  EXPECT_EQ(b.GetDataCount(), 1);
  EXPECT_EQ(b.At(0), 3);
  EXPECT_EQ(b.At(1), 0) << "cleared bytes read as zeros again";
  EXPECT_EQ(b.At(2), 0);
  EXPECT_THROW(b.At(3), std::out_of_range);
  for (int count : {1, 3, -1}) {
    AutoBuffer c(8);
    c.WriteBuffer(Bytes{1, 2, 3});
    // Clearing all three bytes and passing -1 both empty the buffer.
    c.Clear(count == 1 ? 3 : count);
    EXPECT_EQ(c.GetDataCount(), 0);
    EXPECT_EQ(c.Capacity(), 8) << "storage stays allocated";
  }
  // Passing false inserts in front of the existing data. Capacity 8 has room for it, while
  // capacity 2 must grow, to exactly 4, which leaves no reserve.
  for (int capacity : {8, 2}) {
    AutoBuffer f(capacity);
    f.WriteBuffer(Bytes{1, 2});
    f.WriteBuffer(Bytes{9, 8}, 0, 2, false);
    ASSERT_EQ(f.GetDataCount(), 4);
    EXPECT_EQ(Bytes(f.m_Buffer.begin(), f.m_Buffer.begin() + 4), (Bytes{9, 8, 1, 2})) << capacity;
    EXPECT_EQ(f.GetReserveCount(), capacity == 8 ? 4 : 0);
  }
  AutoBuffer w(16);
  // Offset 1 plus length 2 runs past the two source bytes.
  EXPECT_THROW(w.WriteBuffer(Bytes{1, 2}, 1, 2, true), std::out_of_range);
  w.Write(int64_t{0x0102030405060708});
  EXPECT_EQ(Bytes(w.m_Buffer.begin(), w.m_Buffer.begin() + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(NetFunctionOrder, SwapsToNetworkOrder) {
  // The expected swaps hold on a little-endian host, where network order is the reverse of memory
  // order.
  EXPECT_EQ(NetFunction::hton(int32_t{0x01020304}), int32_t{0x04030201});
  EXPECT_EQ(NetFunction::ntoh(uint16_t{0x0102}), uint16_t{0x0201});
  EXPECT_EQ(NetFunction::hton(uint64_t{0x0102030405060708ULL}), uint64_t{0x0807060504030201ULL});
  EXPECT_EQ(NetFunction::ntoh(NetFunction::hton(int16_t{-2})), int16_t{-2});
}

}  // namespace
}  // namespace bingo

// Package: the scripts' packet interface. The read cursor and the buffer stay out of reach; Write
// with a number always writes an i32 (WriteShort is the one other width).
#include "network/Package.h"

#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindPackage(Bindings& b) {
  b.Class<Package>("Package")
      .Constructors<Package(int32_t), Package(const ByteArray&, int32_t)>()
      .Overloads("Write", Sig<const ByteArray&, int>(&Package::Write), Sig<int32_t>(&Package::Write),
                 [](Package& p, NullableString s) { p.Write(s.value); }, Sig<const ByteArray&>(&Package::Write))
      .Method("WriteShort", &Package::WriteShort)
      .Method("ReadInt", &Package::ReadInt)
      .Method("ReadUInt", &Package::ReadUInt)
      .Method("ReadShort", &Package::ReadShort)
      .Method("ReadUShort", &Package::ReadUShort)
      .Method("ReadLong", &Package::ReadLong)
      .Method("ReadByte", &Package::ReadByte)
      .Method("ReadFloat", &Package::ReadFloat)
      .Method("ReadString", &Package::ReadString)
      .Method("ReadByteArray", &Package::ReadByteArray)
      .Method("ReadIntArr", &Package::ReadIntArr)
      .Method("ReadFloatArr", &Package::ReadFloatArr)
      .Method("ReadIntLst", &Package::ReadIntLst)
      .Method("Reset", &Package::Reset)
      .Method("ResetLocalMessage", &Package::ResetLocalMessage)
      .Method("getLen", &Package::getLen)
      .Method("GetBuffer", &Package::GetBuffer)
      .Method("getHexStr", &Package::getHexStr)
      .Property("msgid", &Package::msgid)
      .Property("mid", &Package::mid)
      .Static("GetPackageFlag", &Package::GetPackageFlag)
      .Static("GetPackageHeadSize", &Package::GetPackageHeadSize);
}

}  // namespace bingo::bind

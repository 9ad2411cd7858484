// AutoBuffer: the packet's growable buffer. m_Buffer reads as a copy of the whole storage, as long as
// the capacity (the C++ side keeps only the written bytes), and cannot be written.
#include "network/AutoBuffer.h"

#include <algorithm>

#include "scripting/bind/Binders.h"

namespace bingo::bind {

void BindAutoBuffer(Bindings& b) {
  b.Class<AutoBuffer>("AutoBuffer")
      .Constructor([] { return std::make_shared<AutoBuffer>(); },
                   [](int32_t size) {
                     if (size < 0) throw ScriptError("AutoBuffer size must not be negative");
                     return std::make_shared<AutoBuffer>(size);
                   })
      .Method("GetDataCount", &AutoBuffer::GetDataCount)
      .Method("GetReserveCount", &AutoBuffer::GetReserveCount)
      .Method("Clear", &AutoBuffer::Clear)
      .Overloads("WriteBuffer",
                 [](AutoBuffer& a, const ByteArray& buffer, int32_t offset, int32_t count, bool back) {
                   a.WriteBuffer(buffer, offset, count, back);
                 },
                 [](AutoBuffer& a, const ByteArray& buffer) { a.WriteBuffer(buffer); })
      .Overloads("Write", [](AutoBuffer& a, const ByteArray& v, int32_t len) { a.Write(v, len); },
                 [](AutoBuffer& a, int32_t v) { a.Write(v); },
                 [](AutoBuffer& a, NullableString s) { a.Write(s.value); },
                 [](AutoBuffer& a, const ByteArray& v) { a.Write(v); })
      .ReadOnly("m_Buffer", [](const AutoBuffer& a) {
        ByteArray storage(static_cast<size_t>(a.Capacity()), 0);
        std::copy_n(a.m_Buffer.begin(), std::min(a.m_Buffer.size(), storage.size()), storage.begin());
        return storage;
      });
}

}  // namespace bingo::bind

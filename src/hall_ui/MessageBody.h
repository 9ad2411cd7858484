// The body check of the hall interface's message handlers: the read cursor back at the body's start,
// and a body too short for its fields logged and refused (the codec would read zeros past its end).
#pragma once

#include <string>

#include "engine/base/Log.h"
#include "network/PackCommand.h"
#include "network/Package.h"

namespace bingo {

inline bool ResetToBody(Package& pack, int bytes, const char* handler) {
  pack.Reset();
  const int held = pack.m_Buffer.GetDataCount() - Package::kBodyStart;
  if (held >= bytes) return true;
  engine::Log::Warning(std::string(handler) + ": " + PackCommandText(pack.mid) + " has " + std::to_string(held) +
                       " body bytes, fewer than its " + std::to_string(bytes) + "; ignored");
  return false;
}

}  // namespace bingo

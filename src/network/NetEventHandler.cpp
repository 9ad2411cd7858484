/*
 * Keeps the handlers in one process-wide map and runs those filed under a packet's msgid when
 * NetBase::UpdatePackage passes it in. Adding creates a command's list on demand and removing its
 * last handler drops the entry, so dispatch treats a missing entry as a message nobody listens to.
 */
#include "network/NetEventHandler.h"

#include "engine/base/Log.h"

namespace bingo {

std::map<int32_t, NetEventHandler::HandlerList>& NetEventHandler::handlerDict() {
  static std::map<int32_t, HandlerList> dict;
  return dict;
}

// Duplicates are kept: a handler added twice runs twice per message and needs two removals.
void NetEventHandler::AddNetEvent(int32_t pid, PackageEventHandler call) { handlerDict()[pid].push_back(std::move(call)); }

void NetEventHandler::RomoveNetEvent(int32_t pid, const PackageEventHandler& call) {
  auto& dict = handlerDict();
  auto entry = dict.find(pid);
  if (entry == dict.end()) return;
  HandlerList& list = entry->second;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (*it == call) {
      // A reverse iterator's base() lies one past its element, hence the step: in [A, B, A] the
      // match for A at index 2 has base() at the end, and next(it).base() is index 2.
      list.erase(std::next(it).base());
      break;
    }
  }
  if (list.empty()) dict.erase(entry);
}

void NetEventHandler::DispatchEvent(const std::shared_ptr<Package>& pack) {
  if (!pack) return;
  auto& dict = handlerDict();
  auto entry = dict.find(static_cast<int32_t>(pack->msgid));
  if (entry == dict.end()) {
    engine::Log::Info("收到没有监听的消息:" + PackCommandText(pack->msgid));
    return;
  }
  // Handlers may add or remove handlers (their own included); that counts from the next message.
  const HandlerList snapshot = entry->second;
  // The copy also keeps a callable alive while it removes itself; a handler removed by an earlier
  // one still runs for this message.
  for (const PackageEventHandler& handler : snapshot) {
    if (handler.call) handler.call(pack);
  }
}

size_t NetEventHandler::HandlerCount(int32_t pid) {
  auto& dict = handlerDict();
  auto entry = dict.find(pid);
  return entry == dict.end() ? 0 : entry->second.size();
}

void NetEventHandler::ResetForTests() { handlerDict().clear(); }

}  // namespace bingo

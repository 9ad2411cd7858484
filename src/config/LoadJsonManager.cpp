/*
 * Downloads JSON notices and keeps the parsed result per URL for later lookup. GetJsonWithUrl
 * starts the coroutine GetJsonWithUrl2, which awaits the request, passes the text to Parse, stores
 * the notice in dic and then runs the callback. GetModel only reads dic, so it returns null until
 * that has happened.
 */
#include "config/LoadJsonManager.h"

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/platform/Web.h"

namespace bingo {

std::shared_ptr<NoticeModel> LoadJsonManager::Parse(const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<NoticeModel> {
    if (error) *error = why;
    return nullptr;
  };
  // With exceptions turned off, broken JSON comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  auto notice = std::make_shared<NoticeModel>();
  // A missing key leaves its field empty and other keys are ignored: {"msg":"hi"} gives an empty
  // isOpen, while {"isOpen":1} is refused.
  for (auto [key, field] : {std::pair<const char*, std::string*>{"isOpen", &notice->isOpen}, {"msg", &notice->msg}}) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    if (!it->is_string()) return fail(std::string("\"") + key + "\" is not a string");
    *field = it->get<std::string>();
  }
  return notice;
}

void LoadJsonManager::GetJsonWithUrl(const std::string& path, std::function<void()> action) {
  StartRoutine(GetJsonWithUrl2(path, std::move(action)));
}

// Both parameters are taken by value because the coroutine goes on after the caller's arguments
// may be gone.
engine::Routine LoadJsonManager::GetJsonWithUrl2(std::string path, std::function<void()> action) {
  auto request = engine::Web::Get(path, engine::WebOptions{.maxBytes = kMaxNoticeBytes});
  co_await request;
  if (!request->Succeeded()) {
    // Other failures stay quiet: the scripts decide what a missing notice means.
    if (request->OverCap())
      engine::Log::Error("LoadJsonManager: the notice of " + path + " is over " + std::to_string(kMaxNoticeBytes) +
                         " bytes, not read");
    co_return;
  }
  std::string error;
  auto notice = Parse(request->Text(), &error);
  if (!notice) {
    engine::Log::Error("LoadJsonManager: the notice of " + path + " is unreadable: " + error);
    co_return;
  }
  // Stored before the callback runs, so GetModel with the same path finds the notice from inside
  // it. A repeated download replaces the older one.
  dic[path] = notice;
  if (action) action();
}

std::shared_ptr<NoticeModel> LoadJsonManager::GetModel(const std::string& path) const {
  auto it = dic.find(path);
  return it == dic.end() ? nullptr : it->second;
}

void LoadJsonManager::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("LoadJsonManager")) return;
  registry.Register<LoadJsonManager>("LoadJsonManager", "Behaviour");
}

}  // namespace bingo

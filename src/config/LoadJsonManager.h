// The JSON notice reader for the scripts: one notice object per URL, kept as long as the component.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace bingo {

struct NoticeModel {
  std::string isOpen;
  std::string msg;
};

class LoadJsonManager : public engine::Behaviour {
 public:
  // A notice body above this is refused unread.
  static constexpr std::uint64_t kMaxNoticeBytes = 16ull << 20;

  std::map<std::string, std::shared_ptr<NoticeModel>> dic;

  // Starts GetJsonWithUrl2 on this component and returns at once.
  void GetJsonWithUrl(const std::string& path, std::function<void()> action);
  // Downloads and stores the notice, then calls action (which may be empty). A failed download or a
  // text that is not a notice object stores nothing and calls nothing.
  engine::Routine GetJsonWithUrl2(std::string path, std::function<void()> action);
  // Null when no notice of that URL has been read.
  std::shared_ptr<NoticeModel> GetModel(const std::string& path) const;

  // The notice of one JSON text: an object whose "isOpen" and "msg", when present, are strings.
  static std::shared_ptr<NoticeModel> Parse(const std::string& text, std::string* error = nullptr);

  // Enters the component in the registry under its name; safe to call more than once.
  static void Register();
};

}  // namespace bingo

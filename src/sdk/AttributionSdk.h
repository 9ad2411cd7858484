// The attribution analytics SDK: initialised with its developer key and the application id, then
// started; named events with string values.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sdk {

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void Init(std::string_view devKey, std::string_view applicationId) = 0;
  virtual void Start() = 0;
  virtual void TrackEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
  virtual std::string Version() = 0;

  static Attribution& Instance();
  static void ResetForTests();
};

}  // namespace sdk

// Reads the login request 100 and the binding request 152 as the development hall server received
// them. Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class WireReader {
 public:
  explicit WireReader(const std::vector<uint8_t>& body) : body_(body) {}
  bool Left() const { return at_ < body_.size(); }
  int32_t I32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return static_cast<int32_t>(v);
  }
  std::string Str() {
    size_t n = static_cast<size_t>(Byte()) << 8;
    n |= Byte();
    std::string s;
    for (size_t i = 0; i < n && at_ < body_.size(); ++i) s.push_back(static_cast<char>(body_[at_++]));
    return s;
  }

 private:
  uint8_t Byte() { return at_ < body_.size() ? body_[at_++] : 0; }
  const std::vector<uint8_t>& body_;
  size_t at_ = 0;
};

// Request 100: kind 1 carries the social or Apple id, the name, the platform and the credential;
// kind 0 the guest account and the platform.
struct SentLogin {
  int32_t kind = -1;
  std::string id;
  std::string name;  // kind 0: the guest account id
  std::string platform;
  std::string credential;

  static SentLogin Parse(const std::vector<uint8_t>& body) {
    WireReader r(body);
    SentLogin login;
    login.kind = r.I32();
    if (login.kind == 1) login.id = r.Str();
    login.name = r.Str();
    login.platform = r.Str();
    if (r.Left()) login.credential = r.Str();
    return login;
  }
};

// Request 152: the social id, the profile name and the credential.
struct SentBinding {
  std::string id;
  std::string name;
  std::string credential;

  static SentBinding Parse(const std::vector<uint8_t>& body) {
    WireReader r(body);
    SentBinding binding;
    binding.id = r.Str();
    binding.name = r.Str();
    if (r.Left()) binding.credential = r.Str();
    return binding;
  }
};

}  // namespace testsupport

/*
 * Parses a raw result as JSON, masks token members in place through the whole tree and writes the
 * tree out again as compact text. Text that does not parse is reduced to its size, so none of it
 * is passed on.
 */
#include "sdk/TokenRedaction.h"

#include <array>

#include <nlohmann/json.hpp>

#include "sdk/SdkScript.h"

namespace sdk {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 8> kTokenMembers = {
    "access_token", "token", "tokenString", "id_token", "idToken", "identityToken", "refresh_token",
    "authorization_code"};

bool IsTokenMember(std::string_view name) {
  for (std::string_view member : kTokenMembers)
    if (member == name) return true;
  return false;
}

void MaskMembers(Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      // The masked value is not descended into: {"token": {"id": 1}} becomes the mask of the text
      // {"id":1}.
      if (IsTokenMember(it.key())) {
        // A token that is not a string is masked whole, like any other.
        it.value() = Masked(it.value().is_string() ? it.value().get<std::string>() : it.value().dump());
      } else {
        MaskMembers(it.value());
      }
    }
  } else if (value.is_array()) {
    for (Json& element : value) MaskMembers(element);
  }
}

}  // namespace

std::string RedactTokens(std::string_view rawText) {
  // With exceptions off, bad input gives a discarded value, which the next line tests.
  Json parsed = Json::parse(rawText, nullptr, false);
  if (parsed.is_discarded()) return "<" + std::to_string(rawText.size()) + " bytes, not JSON>";
  MaskMembers(parsed);
  // The default handler throws on a string that is not valid UTF-8; replace substitutes the bad
  // bytes. The -1 keeps the text on one line.
  return parsed.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace sdk

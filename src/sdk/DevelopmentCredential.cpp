/*
 * Builds development tokens as a fixed prefix plus the user id, and recognises them by the same
 * rule.
 */
#include "sdk/DevelopmentCredential.h"

namespace sdk {
namespace {

constexpr std::string_view kAccessTokenPrefix = "stand-in-token-";
constexpr std::string_view kIdentityTokenPrefix = "stand-in-id-token-";

bool IsPrefixedId(std::string_view credential, std::string_view prefix, std::string_view userId) {
  return credential.size() == prefix.size() + userId.size() && credential.starts_with(prefix) &&
         credential.substr(prefix.size()) == userId;
}

}  // namespace

std::string DevelopmentAccessToken(std::string_view userId) {
  return std::string(kAccessTokenPrefix) + std::string(userId);
}

std::string DevelopmentIdentityToken(std::string_view userId) {
  return std::string(kIdentityTokenPrefix) + std::string(userId);
}

bool IsDevelopmentCredential(std::string_view userId, std::string_view credential) {
  // Without this check the bare prefix would pass for an empty id.
  if (userId.empty()) return false;
  return IsPrefixedId(credential, kAccessTokenPrefix, userId) || IsPrefixedId(credential, kIdentityTokenPrefix, userId);
}

}  // namespace sdk

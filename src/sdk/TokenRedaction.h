// Raw SDK results carry access and identity tokens. Every raw result that reaches a log goes through
// RedactTokens first, so that no sink and no error report holds a token even when the SDK did not
// announce it as a secret.
#pragma once

#include <string>
#include <string_view>

namespace sdk {

// JSON text with every member named like a token ("access_token", "token", "tokenString", "id_token",
// "idToken", "identityToken", "refresh_token", "authorization_code"), at any depth, replaced by the
// mask of Masked; text that is not JSON becomes "<N bytes, not JSON>".
std::string RedactTokens(std::string_view rawText);

}  // namespace sdk

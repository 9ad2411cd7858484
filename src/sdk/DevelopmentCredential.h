// Development credentials: the tokens that the social-network and Apple sign-in stand-ins issue by
// default for a user id, and the check that the development hall server makes of the credential a
// login or a binding carries. The rule is public and trivial: it proves that the field is carried and
// that a refusal is handled, and it is no check of any worth outside development.
#pragma once

#include <string>
#include <string_view>

namespace sdk {

// The social network stand-in's default access token for the user.
std::string DevelopmentAccessToken(std::string_view userId);
// The Apple sign-in stand-in's default identity token for the user.
std::string DevelopmentIdentityToken(std::string_view userId);
// True when the credential is one of the two above for a non-empty user id.
bool IsDevelopmentCredential(std::string_view userId, std::string_view credential);

}  // namespace sdk

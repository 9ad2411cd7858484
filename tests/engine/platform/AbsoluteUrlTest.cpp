#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Web.h"

namespace {

TEST(AbsoluteUrlTest, ASchemeAndAHostAreRequired) {
  struct Case {
    std::string text;
    bool absolute;
  };
  // The length 21 in the last row keeps the null byte and the "x" behind it. Without it the text
  // would end after 19 characters and be a valid URL.
  const Case cases[] = {
      {"https://play.example/store/apps/details?id=com.plomar.starloom", true},
      {"http://127.0.0.1:47002/bingo/headimage/tx_1.jpg", true},
      {"https://[::1]:8443/x", true},
      {"market://details?id=x", true},
      {"/store/apps/details", false},
      {"play.example/store", false},
      {"", false},
      {"mailto:someone@example.com", false},
      {"file:///tmp/a.jpg", false},
      {"http://", false},
      {"http://exa mple.com/", false},
      {"http://example.com/a b", false},
      {" http://example.com/", false},
      {std::string("http://example.com/\0x", 21), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::IsAbsoluteUrl(c.text), c.absolute) << "[" << c.text << "]";
    auto parsed = engine::AbsoluteUrl::Parse(c.text);
    EXPECT_EQ(parsed.has_value(), c.absolute) << "[" << c.text << "]";
    if (parsed) {
      EXPECT_EQ(parsed->Text(), c.text) << "kept as written";
    }
  }
}

}  // namespace

// The bridge between scripts and C++: overloads and number rules, packets both ways, static
// tables, identity, errors across the C boundary, held functions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "network/Package.h"
#include "network/Player.h"
#include "scripting/Bindings.h"
#include "scripting/LuaEnv.h"
#include "support/ScriptFixture.h"

namespace {

using bingo::Package;
using bingo::Player;

class BridgeTest : public testsupport::ScriptWorld {};

// Package.Write, one argument list per row: the same bytes as the C++ overload it names, or the
// error that names the candidates with the packet unchanged.
struct WriteCase {
  const char* args;
  std::function<void(Package&)> cpp;  // empty: no overload matches
};

TEST_F(BridgeTest, WriteOverloadsWriteTheirBytesOrNameTheCandidates) {
  const bingo::ByteArray xyz{'x', 'y', 'z'};
  const WriteCase cases[] = {
      {"7", [](Package& p) { p.Write(int32_t{7}); }},
      {"7.0", [](Package& p) { p.Write(int32_t{7}); }},
      {"-1", [](Package& p) { p.Write(int32_t{-1}); }},
      {"'ab'", [](Package& p) { p.Write(std::string("ab")); }},
      {"'7'", [](Package& p) { p.Write(std::string("7")); }},
      {"nil", [](Package& p) { p.Write(std::string()); }},
      {"ByteArray.FromString('xyz')", [&](Package& p) { p.Write(xyz); }},
      {"ByteArray.FromString('xyz'), 2", [&](Package& p) { p.Write(xyz, 2); }},
      {"7.5", {}},
      {"2^31", {}},
      {"true", {}},
      {"{}", {}},
      {"7, 8", {}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_TRUE(Run("p = Package(130)"));
    auto r = Run(std::string("p:Write(") + c.args + ")");
    const std::string after = Eval<std::string>("p:getHexStr()");
    Package expected(130);
    if (c.cpp) {
      ASSERT_TRUE(r) << r.error;
      c.cpp(expected);
      EXPECT_EQ(after, expected.getHexStr());
    } else {
      ASSERT_FALSE(r);
      EXPECT_NE(r.error.find("Package.Write: no overload takes"), std::string::npos) << r.error;
      EXPECT_NE(r.error.find("Write(ByteArray, integer), Write(integer), Write(string|nil), Write(ByteArray)"),
                std::string::npos)
          << r.error;
      EXPECT_EQ(after, expected.getHexStr());
    }
  }
}

}  // namespace

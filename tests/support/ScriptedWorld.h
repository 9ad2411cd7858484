// The script world with the layers above scripting in place: the scripted components, the engine-type
// and bundle bindings registered, the bundle cache and the root object reset, components destroyed
// while their state is still open, and the scripts' shared "trace" table readable.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "support/ScriptFixture.h"

namespace testsupport {

class ScriptedWorld : public ScriptWorld {
 public:
  // The entries of the global table "trace", in order (empty when it does not exist).
  std::vector<std::string> Trace();
  void ClearTrace();
  // Runs a chunk on the shared globals and fails the test, with the script's error, when it raises.
  void Exec(std::string_view lua);
  // The interpreter's precompiled form of the text.
  static std::string Precompiled(const std::string& text);

 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::terminate_handler savedTerminate_ = nullptr;
};

}  // namespace testsupport

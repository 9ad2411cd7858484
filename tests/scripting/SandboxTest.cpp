// What scripts can reach: the module searcher over the persistent data folder and nothing that
// loads unchecked code or touches the machine.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "network/CryptologyHelper.h"
#include "scripting/Sandbox.h"
#include "support/ScriptFixture.h"

namespace {

class SandboxTest : public testsupport::ScriptWorld {
 protected:
  // A validly signed script file anywhere (for files outside the data folder too), listed under the
  // relative name a refused module name would have produced.
  void PlantOutside(const std::filesystem::path& path, const std::string& listedName, const std::string& text) {
    std::string stored = text;
    bingo::CryptologyHelper::LuaFileEncrypt(std::span<uint8_t>(reinterpret_cast<uint8_t*>(stored.data()), stored.size()));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << stored;
    signer.Add(listedName, stored);
  }
};

TEST_F(SandboxTest, ModuleNamesThatLeaveTheDataFolderAreRefused) {
  const std::filesystem::path outside = temp->Path() / "outside";
  struct Case {
    std::string name;
    std::filesystem::path target;  // where the name would point
  };
  const Case cases[] = {
      {"../x", temp->Path() / "x.lua.txt"},
      {(outside / "abs").string(), outside / "abs.lua.txt"},
      {"a\\b", persistent / "a\\b.lua.txt"},
      {"a/../../x", temp->Path() / "x.lua.txt"},
      {"", persistent / ".lua.txt"},
      {"a//b", persistent / "a" / "b.lua.txt"},
      {std::string("a\0b", 3), persistent / "a_b.lua.txt"},
  };
  for (const Case& c : cases) {
    // A list cannot carry a NUL; that target is listed under its file's own name.
    const bool nul = c.name.find('\0') != std::string::npos;
    PlantOutside(c.target, nul ? c.target.filename().string() : c.name + ".lua.txt", "escaped = true");
  }
  Trust();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    if (c.name.find('\0') != std::string::npos) {
      // require cuts a name at its NUL; the loader itself sees the whole name from C++ callers.
      std::string text, message;
      EXPECT_FALSE(bingo::ReadModule(c.name, &text, &message));
    } else {
      lua_pushlstring(L(), c.name.data(), c.name.size());
      lua_setglobal(L(), "name");
      ASSERT_TRUE(Run("ok, err = pcall(require, name)"));
      EXPECT_FALSE(Eval<bool>("ok"));
    }
    EXPECT_FALSE(Eval<bool>("escaped == true"));
    EXPECT_TRUE(log.Contains("module name refused: ")) << c.name;
  }
}

TEST_F(SandboxTest, DotsInAModuleNameStayInTheFileName) {
  PlantScript("a.b.lua.txt", "return 'dots'");
  PlantScript("a/b.lua.txt", "return 'folder'");
  Trust();
  EXPECT_EQ(Eval<std::string>("require 'a.b'"), "dots");
}

TEST_F(SandboxTest, AMissingModuleIsLoggedAndRequireRaises) {
  Trust();
  ASSERT_TRUE(Run("ok, err = pcall(require, 'LuaScript/none')"));
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_NE(Eval<std::string>("err").find("module 'LuaScript/none' not found"), std::string::npos);
  EXPECT_TRUE(log.Contains("文件未找到=======================================================  " +
                           (persistent / "LuaScript/none.lua.txt").string()));
}

TEST_F(SandboxTest, AModuleRunsOnceWithItsChunkName) {
  PlantScript("LuaScript/common/m.lua.txt", "loads = (loads or 0) + 1\nreturn { where = debug.traceback() }");
  Trust();
  ASSERT_TRUE(Run("a = require 'LuaScript/common/m'; b = require 'LuaScript/common/m'"));
  EXPECT_EQ(Eval<int32_t>("loads"), 1);
  EXPECT_TRUE(Eval<bool>("rawequal(a, b)"));
  EXPECT_NE(Eval<std::string>("a.where").find("LuaScript/common/m.lua.txt:2"), std::string::npos);
}

TEST_F(SandboxTest, ScriptsCannotLoadUncheckedCodeOrReachTheMachine) {
  // Plain Lua where only the interpreter's own path searcher would look.
  std::ofstream(persistent / "evil.lua") << "evil = true";
  signer.Add("evil.lua", "evil = true");
  Trust();
  lua_pushstring(L(), persistent.string().c_str());
  lua_setglobal(L(), "folder");
  EXPECT_TRUE(Eval<bool>("package.path == '' and package.cpath == '' and #package.searchers == 1"));
  const char* attempts[] = {
      "io.open('x')",
      "os.execute('true')",
      "io.popen('true')",
      "os.exit(1)",
      "os.getenv('HOME')",
      "os.remove('x')",
      "package.loadlib('libc.so.6', 'puts')",
      "dofile(folder .. '/evil.lua')",
      "loadfile(folder .. '/evil.lua')",
      "assert(load(string.dump(function() end)))",
      "assert(load(string.dump(function() end), 'bin', 'b'))",
      "package.path = folder .. '/?.lua'; require 'evil'",
      "package.cpath = folder .. '/?.so'; require 'evil'",
      "debug.getinfo(1)",
      "debug.sethook()",
      "require('debug').getinfo(1)",
  };
  for (const char* attempt : attempts) {
    SCOPED_TRACE(attempt);
    EXPECT_FALSE(Run(attempt));
  }
  EXPECT_FALSE(Eval<bool>("evil == true"));
  // What stays: text loading, time, the traceback, the standard libraries.
  EXPECT_EQ(Eval<int32_t>("load('return 1 + 1')()"), 2);
  EXPECT_TRUE(Eval<bool>("type(os.time()) == 'number' and type(os.clock()) == 'number' and os.date('%Y') ~= nil"));
  EXPECT_TRUE(Eval<bool>("type(debug.traceback()) == 'string'"));
  EXPECT_EQ(Eval<std::string>("string.format('%d', utf8.len('é') + #table.concat({'a'}) + math.floor(1.5))"), "3");
}

TEST_F(SandboxTest, PrintWritesToTheEngineLog) {
  ASSERT_TRUE(Run("print('hello', 1, nil, true)"));
  EXPECT_TRUE(log.Contains("hello\t1\tnil\ttrue"));
}

TEST_F(SandboxTest, DebugLoadersAddTheSameCheckedSearcher) {
  PlantScript("m.lua.txt", "return 7");
  Trust();
  const int before = bingo::SearcherCount(L());
  bingo::AddModuleSearcher(L(), true);
  EXPECT_EQ(bingo::SearcherCount(L()), before + 1);
  ASSERT_TRUE(Run("table.remove(package.searchers, 1)"));  // only the debug loader is left
  EXPECT_EQ(Eval<int32_t>("require 'm'"), 7);
  EXPECT_TRUE(log.Contains("Lua debug loader folder: " + persistent.string()));
}

}  // namespace

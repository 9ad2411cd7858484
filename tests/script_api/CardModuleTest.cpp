// The level's card module in a bare interpreter with the standard libraries and no engine: valid and
// repeatable deals, the lines a sequence of balls completes, and the claim a card builds from its first
// line. math.random is made to fail, so a module that used it would fail every case.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CardModule : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dostring(L, "math.random = function() error('math.random is shared') end\n"
                               "math.randomseed = function() error('math.randomseed is shared') end"),
              LUA_OK);
    const std::string source = ReadFile(std::filesystem::path(BINGO_SOURCE_DIR) / "content/scripts/game1/Cards.lua");
    ASSERT_FALSE(source.empty());
    ASSERT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "@Cards.lua"), LUA_OK) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), LUA_OK) << lua_tostring(L, -1);
    lua_setglobal(L, "Cards");
  }
  void TearDown() override { lua_close(L); }

  // Runs the chunk; its result, as text ("" and a failure when it raises).
  std::string Run(const std::string& lua) {
    if (luaL_loadbuffer(L, lua.data(), lua.size(), "=case") != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
      return "";
    }
    size_t n = 0;
    const char* s = luaL_tolstring(L, -1, &n);
    std::string out(s, n);
    lua_pop(L, 2);
    return out;
  }

  lua_State* L = nullptr;
};

TEST_F(CardModule, DealsAreValidAndTheSameSeedDealsTheSameCard) {
  EXPECT_EQ(Run(R"(
    for round = 1, 40 do
      for index = 0, 7 do
        local card = Cards.Deal(round, index)
        local seen = {}
        for cell = 1, 25 do
          local n = card.numbers[cell]
          local col = (cell - 1) % 5 + 1
          if cell == Cards.CENTRE then
            if n ~= 0 or not card.daubed[cell] then return "centre not free on " .. round .. "/" .. index end
          else
            if n < (col - 1) * 15 + 1 or n > col * 15 then return "cell " .. cell .. " holds " .. n end
            if seen[n] then return "repeated " .. n end
            if card.daubed[cell] then return "daubed before any ball" end
            seen[n] = true
          end
        end
        local again = Cards.Deal(round, index)
        for cell = 1, 25 do
          if again.numbers[cell] ~= card.numbers[cell] then return "a second deal differs" end
        end
      end
    end
    return "ok"
  )"),
            "ok");
  // Other cards of the round and the same card of another round are dealt differently.
  EXPECT_EQ(Run(R"(
    local function same(a, b)
      for cell = 1, 25 do if a.numbers[cell] ~= b.numbers[cell] then return false end end
      return true
    end
    local distinct = 0
    for index = 1, 7 do
      if not same(Cards.Deal(9, 0), Cards.Deal(9, index)) then distinct = distinct + 1 end
    end
    if not same(Cards.Deal(9, 0), Cards.Deal(10, 0)) then distinct = distinct + 1 end
    return distinct
  )"),
            "8");
  // The deal is pinned: a change to the generator shows here before it shows in a played round.
  EXPECT_EQ(Run("return table.concat(Cards.Deal(1, 0).numbers, ',')"), "5,21,33,56,71,8,24,44,60,74,11,27,0,57,70,1,25,43,52,61,12,18,42,47,67");
}

TEST_F(CardModule, BallSequencesCompleteRowsColumnsAndBothDiagonals) {
  struct Case {
    const char* name;
    const char* cells;     // the cells whose numbers are drawn, in order
    const char* expected;  // the lines completed by each ball, "|" between balls
  };
  const std::vector<Case> cases = {
      {"top row", "1,2,3,4,5", "||||1"},
      {"first column", "1,6,11,16,21", "||||6"},
      {"diagonal from the top-left, through the free centre", "1,7,19,25", "|||11"},
      {"diagonal from the top-right, through the free centre", "5,9,17,21", "|||12"},
      {"middle row through the free centre", "11,12,14,15", "|||3"},
      {"middle column through the free centre", "3,8,18,23", "|||8"},
      {"a corner completing a row and a column at once", "2,3,4,5,6,11,16,21,1", "||||||||1,6"},
      {"the last ball of two diagonals and a column", "1,7,19,25,5,9,17,21,8,18,23,3", "|||11||||12||||8"},
      {"scattered balls complete nothing", "1,2,8,14,20,24", "|||||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(std::string("local cells = {") + c.cells + R"(}
      local card = Cards.Deal(3, 1)
      local out = {}
      for k, cell in ipairs(cells) do
        local daubed, lines = Cards.Mark(card, card.numbers[cell])
        if daubed ~= cell then return "ball of cell " .. cell .. " not daubed" end
        out[k] = table.concat(lines, ",")
      end
      return table.concat(out, "|")
    )"),
              c.expected);
  }
}

TEST_F(CardModule, BallsTheCardLacksOrAlreadyHasChangeNothing) {
  EXPECT_EQ(Run(R"(
    local card = Cards.Deal(5, 2)
    local held = {}
    for cell = 1, 25 do held[card.numbers[cell]] = true end
    local missing
    for n = 1, 75 do if not held[n] then missing = n break end end
    local a, linesA = Cards.Mark(card, missing)
    Cards.Mark(card, card.numbers[1])
    local b, linesB = Cards.Mark(card, card.numbers[1])
    local c, linesC = Cards.Mark(card, 0)
    return tostring(a) .. " " .. #linesA .. " " .. tostring(b) .. " " .. #linesB .. " " .. tostring(c) .. " " .. #linesC
  )"),
            "nil 0 nil 0 nil 0");
}

TEST_F(CardModule, ACardClaimsItsFirstCompletedLineWithZeroForTheFreeCell) {
  EXPECT_EQ(Run(R"(
    local card = Cards.Deal(7, 3)
    if Cards.Claim(card) ~= nil or Cards.HasLine(card) then return "a claim before any line" end
    -- The middle column first (through the free centre), then the top row.
    for _, cell in ipairs({3, 8, 18, 23, 1, 2, 4, 5}) do Cards.Mark(card, card.numbers[cell]) end
    local claim = Cards.Claim(card)
    local expected = { card.numbers[3], card.numbers[8], 0, card.numbers[18], card.numbers[23] }
    for k = 1, 5 do
      if claim.balls[k] ~= expected[k] then return "ball " .. k .. " is " .. tostring(claim.balls[k]) end
    end
    return claim.line .. " " .. #claim.balls .. " " .. table.concat(card.lines, ",")
  )"),
            "8 5 8,1");
  // A claim's balls are the line's numbers, cell for cell.
  EXPECT_EQ(Run(R"(
    local card = Cards.Deal(8, 0)
    for _, cell in ipairs(Cards.LineCells(12)) do Cards.Mark(card, card.numbers[cell]) end
    local claim = Cards.Claim(card)
    local out = {}
    for k, cell in ipairs(Cards.LineCells(12)) do out[k] = (claim.balls[k] == card.numbers[cell]) and "=" or "x" end
    return claim.line .. " " .. table.concat(out)
  )"),
            "12 =====");
}

}  // namespace

/*
 * Holds the table reader CsvMgr to its rules on three levels: text to rows with GetData, files by
 * path with ReadLocalCsv and its cache, and single lines with GetRow. The file tests write a
 * table, read it by its path text and then look at the rows, the captured log and the cache
 * AllCsvDic. Reading rows treats quotes as ordinary text; joining quoted cells is the business of
 * GetRow alone. Besides the fixed cases, a second, plainly written reader gives the expected rows
 * for random texts.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "config/CsvMgr.h"
#include "engine/platform/Folders.h"
#include "support/TableFixture.h"

namespace {

using bingo::CsvMgr;
using Rows = std::vector<std::vector<std::string>>;

// Copies the cells into plain strings, so that a whole list compares and prints as one value. The
// list must not be null; a refused or missing file gives an empty one.
Rows Cells(const bingo::CsvRows& list) {
  Rows out;
  for (bingo::CsvRow row : *list) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < row.Size(); ++i) cells.emplace_back(row.At(i));
    out.push_back(cells);
  }
  return out;
}

struct FormatCase {
  const char* what;
  std::string text;
  std::vector<std::string> header;
  Rows rows;
  std::string logged;  // a text the error log must hold, or empty for no error entry
};

class CsvReader : public testsupport::TableFixture {};

TEST_F(CsvReader, TextToHeaderRowsAndLogLines) {
  // Only CR LF ends a line. "Id,Name\n1,a\n" is therefore a single header line, cut at its commas
  // into "Id", "Name\n1" and "a\n". Under four columns "1,2,3" has three cells and is dropped,
  // "1,,," has four, three of them empty, and stays, and a fifth cell is cut off.
  const std::vector<FormatCase> cases = {
      {"CR LF lines, empty lines dropped", "Id,Name\r\n\r\n1,a\r\n\r\n2,b\r\n", {"Id", "Name"},
       {{"1", "a"}, {"2", "b"}}, ""},
      {"last line without CR LF", "Id,Name\r\n1,a", {"Id", "Name"}, {{"1", "a"}}, ""},
      {"LF only is one header line", "Id,Name\n1,a\n", {"Id", "Name\n1", "a\n"}, {}, "LF line ends"},
      {"a lone CR or LF stays in the cell", "Id,Name\r\n1,a\rb\r\n2,c\nd\r\n", {"Id", "Name"},
       {{"1", "a\rb"}, {"2", "c\nd"}}, ""},
      {"comma-leading lines skipped", "Id,Name\r\n,,\r\n,x\r\n1,a\r\n", {"Id", "Name"}, {{"1", "a"}}, ""},
      {"short rows dropped, long rows cut", "A,B,C,D\r\n1,2,3\r\n1,,,\r\n1,2,3,4,5\r\n", {"A", "B", "C", "D"},
       {{"1", "", "", ""}, {"1", "2", "3", "4"}}, ""},
      {"header ending in a comma has an empty column", "Id,\r\n1\r\n2,\r\n", {"Id", ""}, {{"2", ""}}, ""},
      {"repeated column name gives no rows", "Id,Name,Id\r\n1,a,2\r\n", {"Id", "Name", "Id"}, {},
       "repeats the column name \"Id\""},
      {"spaces and quotes are cell text", "A,B\r\n \"x\" , y\r\n", {"A", "B"}, {{" \"x\" ", " y"}}, ""},
      {"byte-order mark stays in the first name", "\xEF\xBB\xBFId,Name\r\n1,a\r\n", {"\xEF\xBB\xBFId", "Name"},
       {{"1", "a"}}, ""},
      {"invalid UTF-8 passes through", "A\r\n\xFF\xFE\r\n", {"A"}, {{"\xFF\xFE"}}, ""},
      {"no line at all", "\r\n\r\n", {}, {}, "t.csv编码格式有问题"},
  };
  for (const auto& c : cases) {
    // Each case must see its own entries only, since an empty expectation means that nothing at
    // all was logged.
    log->Clear();
    auto list = CsvMgr::GetData("t.csv", c.text);
    EXPECT_EQ(list->Header().Names(), c.header) << c.what;
    EXPECT_EQ(Cells(list), c.rows) << c.what;
    if (c.logged.empty()) {
      EXPECT_TRUE(log->Entries().empty()) << c.what;
    } else {
      EXPECT_TRUE(log->Contains(c.logged)) << c.what;
    }
  }
}

TEST_F(CsvReader, RowsReadByNameAndPositionWithTheirLines) {
  auto list = CsvMgr::GetData("t", "Id,Name\r\n\r\n7,seven\r\n,\r\n8,eight\r\n");
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].Get("Name"), "seven");
  EXPECT_EQ((*list)[1].At(0), "8");
  // Column names are case-sensitive, and an unknown one gives no value instead of an empty cell.
  EXPECT_EQ((*list)[0].Get("name"), std::nullopt);
  EXPECT_EQ((*list)[0].Line(), 3u);
  EXPECT_EQ((*list)[1].Line(), 5u);
}

// The cache key is the path as the caller wrote it, before a suffix is added, so the two spellings
// of one file are read and kept separately.
TEST_F(CsvReader, CacheKeepsTheSameObjectPerPathText) {
  WriteTable("T.csv", {"Id", "1"});
  auto first = CsvMgr::ReadLocalCsv("/config/T.csv");
  auto again = CsvMgr::ReadLocalCsv("/config/T.csv");
  auto noSuffix = CsvMgr::ReadLocalCsv("/config/T");
  EXPECT_EQ(first.get(), again.get());
  EXPECT_NE(first.get(), noSuffix.get());  // two entries for one file
  EXPECT_EQ(Cells(noSuffix), Cells(first));
  EXPECT_EQ(CsvMgr::AllCsvDic.size(), 2u);

  // Changes on storage are not seen for a cached path.
  WriteTable("T.csv", {"Id", "2"});
  EXPECT_EQ(Cells(CsvMgr::ReadLocalCsv("/config/T.csv")), (Rows{{"1"}}));
}

// A path ending in the letters csv is used as it is, even without a dot, as with axcsv. The check
// is case-sensitive: b.CSV does not pass and gets .csv appended, which leads to b.CSV.csv.
TEST_F(CsvReader, SuffixRuleIsTheThreeLettersCsv) {
  WriteTable("axcsv", {"Id", "1"});
  WriteTable("b.CSV.csv", {"Id", "2"});
  EXPECT_EQ(Cells(CsvMgr::ReadLocalCsv("/config/axcsv")), (Rows{{"1"}}));
  EXPECT_EQ(Cells(CsvMgr::ReadLocalCsv("/config/b.CSV")), (Rows{{"2"}}));
}

// A failed read leaves no cache entry. Otherwise a table that arrives later would stay empty for
// that path.
TEST_F(CsvReader, MissingFileIsNotCachedAndReadOnceItExists) {
  auto missing = CsvMgr::ReadLocalCsv("/config/Later.csv");
  EXPECT_TRUE(missing->empty());
  EXPECT_TRUE(log->Contains("找不到配置文件：" + engine::Folders::Persistent().string() + "/config/Later.csv"));
  EXPECT_TRUE(CsvMgr::AllCsvDic.empty());
  WriteTable("Later.csv", {"Id", "5"});
  EXPECT_EQ(Cells(CsvMgr::ReadLocalCsv("/config/Later.csv")), (Rows{{"5"}}));
}

// Unlike a missing file, one that exists but has no lines is cached, so the second read neither
// parses nor logs again.
TEST_F(CsvReader, FileWithoutLinesIsCachedAndLogsOnce) {
  WriteFile("config/Blank.csv", "\r\n\r\n");
  auto first = CsvMgr::ReadLocalCsv("/config/Blank.csv");
  auto second = CsvMgr::ReadLocalCsv("/config/Blank.csv");
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(log->Count("编码格式有问题"), 1);
}

TEST_F(CsvReader, LargeFileKeepsItsLastRow) {
  std::vector<std::string> lines = {"Id,Text"};
  for (int i = 0; i < 5000; ++i) lines.push_back(std::to_string(i) + ",some text of the row number " + std::to_string(i));
  auto file = WriteTable("Big.csv", lines);
  // Guards the premise of the test: with shorter rows the file could drop below this size and the
  // test would no longer cover a large one.
  ASSERT_GT(std::filesystem::file_size(file), 81920u);
  auto list = CsvMgr::ReadLocalCsv("/config/Big.csv");
  ASSERT_EQ(list->size(), 5000u);
  EXPECT_EQ((*list)[4999].Get("Text"), "some text of the row number 4999");
}

TEST_F(CsvReader, FileOverTheSizeCapIsRefusedAndNotCached) {
  auto file = WriteTable("Huge.csv", {"Id", "1"});
  // One byte above the cap checks the limit itself, whatever its value is.
  std::filesystem::resize_file(file, CsvMgr::kMaxFileBytes + 1);  // sparse: no disk space used
  auto list = CsvMgr::ReadLocalCsv("/config/Huge.csv");
  EXPECT_TRUE(list->empty());
  EXPECT_TRUE(log->Contains("not read"));
  EXPECT_TRUE(CsvMgr::AllCsvDic.empty());
}

TEST_F(CsvReader, UnsafePathsAreRefusedLikeMissingFiles) {
  // Both files are really written, so the empty results below come from the refusal and not from
  // absent tables.
  WriteFile("outside.csv", "Id\r\n1\r\n");
  WriteTable("ok.csv", {"Id", "1"});
  // The paths lack the leading slash, climb with "..", or hold a backslash, a NUL or a double
  // slash. The length 16 is needed: "/config/ok.csv" has 14 characters, then come the NUL and the
  // x. Without it the string would end at the NUL and be an ordinary path.
  for (const std::string& path : std::vector<std::string>{"config/ok.csv", "/../outside.csv", "/config/../outside.csv", "/config\\ok.csv",
                           std::string("/config/ok.csv\0x", 16), "//etc/passwd", "/config//ok.csv"}) {
    log->Clear();
    auto list = CsvMgr::ReadLocalCsv(path);
    EXPECT_TRUE(list->empty()) << path;
    EXPECT_TRUE(log->Contains("refused table path")) << path;
  }
  EXPECT_TRUE(CsvMgr::AllCsvDic.empty());
}

TEST_F(CsvReader, WideHeaderOverManyBareLineFeedsReadsWithoutExhaustingMemory) {
  // Bare LFs end no line: counted as lines, 8 million of them under 100,000 columns would ask for
  // terabytes of cells up front. The file still holds exactly one row.
  constexpr std::size_t kColumns = 100000, kFeeds = 8000000;
  std::string text;
  for (std::size_t i = 0; i < kColumns; ++i) text += (i ? ",c" : "c") + std::to_string(i);
  text += "\r\n";
  // Stops one short: 99,999 commas make 100,000 cells, and the line feeds appended next fill the
  // last of them.
  for (std::size_t i = 0; i + 1 < kColumns; ++i) text += "1,";
  text.append(kFeeds, '\n');
  text += "\r\n";
  WriteFile("config/Wide.csv", text);

  auto list = CsvMgr::ReadLocalCsv("/config/Wide.csv");
  ASSERT_EQ(list->Header().Count(), kColumns);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].Get("c0"), "1");
  EXPECT_EQ((*list)[0].At(kColumns - 1), std::string(kFeeds, '\n'));
  EXPECT_EQ((*list)[0].Line(), 2u);
}

// The format rules written plainly, to hold the one-pass reader against on random texts.
Rows PlainRows(const std::string& text, std::vector<std::string>* header) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find("\r\n", start);
    std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!piece.empty()) lines.push_back(piece);
    // Leaves only after the rest behind the last CR LF was taken, so a last line without a line
    // end still counts.
    if (at == std::string::npos) break;
    start = at + 2;
  }
  auto split = [](const std::string& line) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    while (true) {
      std::size_t comma = line.find(',', from);
      cells.push_back(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      // The rest behind the last comma is a cell too, even when empty: "2," gives "2" and "".
      if (comma == std::string::npos) return cells;
      from = comma + 1;
    }
  };
  Rows rows;
  header->clear();
  if (lines.empty()) return rows;
  *header = split(lines[0]);
  std::set<std::string> names(header->begin(), header->end());
  // A set drops repeats, so a smaller size means a repeated column name. The caller still gets the
  // header, but no rows.
  if (names.size() != header->size()) return rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Reading the first character is valid because empty lines never got into the list.
    if (lines[i][0] == ',') continue;
    auto cells = split(lines[i]);
    if (cells.size() < header->size()) continue;
    // Can only shorten the row here, since rows with too few cells were skipped just above.
    cells.resize(header->size());
    rows.push_back(cells);
  }
  return rows;
}

TEST_F(CsvReader, OnePassReaderMatchesThePlainRulesOnRandomTexts) {
  // The fixed seed gives the same texts in each run, so a failure can be repeated.
  std::mt19937 random(20261229);
  // The comma appears twice to get more cells. Single CR and LF are drawn from here, while the
  // loop adds a whole CR LF in about a quarter of its steps, as the pair would seldom form by
  // chance.
  const std::string alphabet = "ab,,\r\n \"";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) {
      if (random() % 4 == 0)
        text += "\r\n";
      else
        text += alphabet[random() % alphabet.size()];
    }
    std::vector<std::string> header;
    const Rows expected = PlainRows(text, &header);
    auto list = CsvMgr::GetData("r", text);
    ASSERT_EQ(Cells(list), expected) << "text: " << ::testing::PrintToString(text);
    ASSERT_EQ(list->Header().Names(), header) << "text: " << ::testing::PrintToString(text);
  }
}

struct GetRowCase {
  std::string line;
  // How many cells the caller expects. If a plain split at the commas gives just that many, the
  // pieces are returned unjoined.
  int count;
  std::vector<std::string> cells;
};

TEST(CsvGetRow, QuotedCellsJoinAndKeepTheirQuotes) {
  // The first line splits into four pieces. With a count of 3 the two middle ones are joined to
  // "b,c", with a count of 4 all stay apart. The count does not limit the result: the fourth case
  // asks for 2 and gets three cells.
  const std::vector<GetRowCase> cases = {
      {"a,\"b,c\",d", 3, {"a", "\"b,c\"", "d"}},
      {"a,\"b,c\",d", 4, {"a", "\"b", "c\"", "d"}},
      {"a,b", 2, {"a", "b"}},
      {"a,\"x\"\"y\",z", 2, {"a", "\"x\"\"y\"", "z"}},        // even quotes: a cell as it stands
      {"\"a,,b\",c", 2, {"\"a,,b\"", "c"}},                   // empty piece inside, closed later
      {"\"a,\",c", 1, {"\"a,\"", "c"}},
      {"x,\"open,never,closed", 2, {"x"}},                     // unclosed: the rest is dropped
      {"p\"q,r", 1, {"p\"q", "r"}},                            // a quote not at the start
      {"\"a,b\",c\"d,e\"", 2, {"\"a,b\"", "c\"d,e\""}},        // after an opened cell, odd quotes open again
      {"", 0, {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CsvMgr::GetRow(c.line, c.count), c.cells) << c.line << " / " << c.count;
  }
}

// Cells written the usual way (doubled quotes, quoted when they hold a comma or a quote) come back
// whole: a piece that ends in a quote closes a quoted cell only when the quotes so far pair up.
TEST(CsvGetRow, QuotedCellsWithDoubledQuotesAndCommasComeBackWhole) {
  // Writes a value as a table would hold it: x,"y",z becomes "x,""y"",z", while a value without
  // comma or quote stays bare.
  auto quoted = [](const std::string& value) {
    if (value.find_first_of(",\"") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  };
  // The first value is written "a,b"",c" and splits into three pieces. The quotes seen so far are
  // 1, then 3, then 4, so the cell stays open after the second piece, although that ends in a
  // quote, and closes at the third.
  const std::vector<std::vector<std::string>> tables = {
      {"1", "a,b\",c", "z"},                       // "a,b"",c": the middle piece ends in a quote, odd so far
      {"x,\"y\",z", "2"},                          // "x,""y"",z"
      {"he said \"hi, there\"", "then left"},
      {"\",\"", "\"\",", ",\"\""},                // quote and comma side by side, both orders
      {"plain", "\"quoted, no doubles\"", "tail,"},
      {"a\"\",\"\"b", "", "c"},
  };
  for (const auto& cells : tables) {
    std::string line;
    std::vector<std::string> expected;
    for (const auto& value : cells) {
      // The list is still empty at the first cell, which therefore gets no comma; this relies on
      // the push coming afterwards.
      line += (expected.empty() ? "" : ",") + quoted(value);
      expected.push_back(quoted(value));
    }
    // Each table has a comma inside some cell, so a plain split gives more pieces than the count
    // and the joining has to work. The cells come back as written, with outer and doubled quotes.
    EXPECT_EQ(CsvMgr::GetRow(line, static_cast<int>(cells.size())), expected) << line;
  }
}

}  // namespace

/*
 * Checks how autoplay text is turned into steps, without playing any of them. One table holds
 * lines that must parse, with the fields expected of each step; a second holds lines that must be
 * refused, with part of the message. Each line is set among other lines, so the reported line
 * number is checked too. The last test covers numbering over a longer text, and the empty text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"

namespace {

using app::Autoplay;
using Kind = app::AutoplayStep::Kind;

TEST(AutoplayParse, GoodLinesGiveTheirSteps) {
  struct Case {
    const char* line;
    Kind kind;
    const char* target;
    const char* text;
    double seconds;
  };
  // A scene, object or text step without "within" gets 30 seconds, while type, expect and pref
  // carry 0. A # starts a comment outside quotes but is plain text inside them, and a tab or a
  // trailing carriage return counts as space.
  const Case cases[] = {
      {"scene 0Loading", Kind::Scene, "0Loading", "", 30},
      {"  scene 1Main within 120   # a first run unpacks", Kind::Scene, "1Main", "", 120},
      {"object LoginUI/Guest[1]/Icon", Kind::Object, "LoginUI/Guest[1]/Icon", "", 30},
      {"object \"Top Canvas/Panel\" within 0.5", Kind::Object, "Top Canvas/Panel", "", 0.5},
      {"text \"Play # now\"", Kind::Text, "", "Play # now", 30},
      {"text \"say \\\"hi\\\" \\\\ bye\"", Kind::Text, "", "say \"hi\" \\ bye", 30},
      {"text \"\"", Kind::Text, "", "", 30},
      {"event download \"config/AllVersion.csv done\" within 60", Kind::Event, "download",
       "config/AllVersion.csv done", 60},
      {"tap LoginUI/GuestBtn within 90", Kind::Tap, "LoginUI/GuestBtn", "", 90},
      {"tap-through Map/Point[1]/Btn within 5", Kind::TapThrough, "Map/Point[1]/Btn", "", 5},
      {"type Login/Name \"Ann\"", Kind::Type, "Login/Name", "Ann", 0},
      {"wait 2.5", Kind::Wait, "", "", 2.5},
      {"wait 0", Kind::Wait, "", "", 0},
      {"expect Canvas/Title \"Welcome\"", Kind::Expect, "Canvas/Title", "Welcome", 0},
      {"expect-dump \"sprite=icon_1\"", Kind::ExpectDump, "", "sprite=icon_1", 0},
      {"wait\t1\r", Kind::Wait, "", "", 1},
      {"pref guide \"true\"", Kind::Pref, "guide", "true", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Autoplay::Parse parse = Autoplay::FromText(std::string("# header\n\n") + c.line + "\n", "t.autoplay");
    // Stops here on a refused line, since the code below dereferences steps.
    ASSERT_TRUE(parse.steps) << parse.error;
    ASSERT_EQ(parse.steps->size(), 1u);
    const auto& step = parse.steps->front();
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.line, 3);
    EXPECT_EQ(step.target, c.target);
    EXPECT_EQ(step.text, c.text);
    EXPECT_DOUBLE_EQ(step.seconds, c.seconds);
    // Picks out the one case that has both an indent and a trailing comment; source must hold the
    // step without either.
    if (c.kind == Kind::Scene && c.seconds == 120) {
      EXPECT_EQ(step.source, "scene 1Main within 120");
    }
  }
}

TEST(AutoplayParse, BadLinesAreRefusedWithTheFileTheLineAndTheReason) {
  struct Case {
    const char* line;
    // A part of the message, long enough to tell the reason; the file and line prefix is checked
    // apart from it.
    const char* reason;
  };
  // Zero is refused after "within" but accepted by wait, as the good lines show. A quoted word is
  // never a step name, so "scene" in quotes is unknown, and steps that do not wait for something
  // refuse "within" as a surplus word.
  const Case cases[] = {
      {"jump Canvas", "unknown step \"jump\""},
      {"\"scene\" Splash", "unknown step \"scene\""},
      {"scene", "scene needs a scene name"},
      {"scene A B", "unexpected \"B\" after the step"},
      {"object \"\"", "object: empty path"},
      {"text Hello", "text needs a quoted text, not Hello"},
      {"text \"open", "unterminated quote"},
      {"text \"a\\n\"", "unknown escape \\n"},
      {"text \"a\\", "a backslash ends the line"},
      {"text \"a\"b", "a quote must be followed by a space"},
      {"tap Can\"vas\"", "a quote inside the word"},
      {"event download", "event needs a quoted text"},
      {"event \"x\"", "event needs a quoted text"},
      {"tap Button within", "within needs a number of seconds"},
      {"tap Button within 0", "within: \"0\" is not a positive number of seconds"},
      {"tap Button within -1", "within: \"-1\""},
      {"tap Button within soon", "within: \"soon\""},
      {"type Name", "type needs a quoted text"},
      {"type Name \"x\" within 3", "unexpected \"within\" after the step"},
      {"wait", "wait needs a number of seconds"},
      {"pref guide", "pref needs a quoted text"},
      {"pref \"\" \"true\"", "pref: empty preference key"},
      {"pref guide \"true\" within 2", "unexpected \"within\""},
      {"wait 1s", "wait: \"1s\" is not a number of seconds"},
      {"wait -2", "wait: \"-2\""},
      {"wait 1 within 2", "unexpected \"within\""},
      {"expect Title", "expect needs a quoted text"},
      {"expect-dump", "expect-dump needs a quoted text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line is the third, between good ones. One bad line must refuse the whole text, so no
    // steps come back even for the lines that would parse.
    Autoplay::Parse parse = Autoplay::FromText(std::string("scene Splash\n# ok\n") + c.line + "\nwait 1\n", "dir/main.autoplay");
    EXPECT_FALSE(parse.steps);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(parse.error.rfind("autoplay dir/main.autoplay:3: ", 0), 0u) << parse.error;
    EXPECT_NE(parse.error.find(c.reason), std::string::npos) << parse.error;
  }
}

TEST(AutoplayParse, StepsKeepTheirLineNumbersAcrossCommentsAndBlankLines) {
  Autoplay::Parse parse = Autoplay::FromText("# road\nscene 0Loading\n\n   \n# next\ntap A within 2\r\nwait 1", "x");
  ASSERT_TRUE(parse.steps) << parse.error;
  ASSERT_EQ(parse.steps->size(), 3u);
  EXPECT_EQ((*parse.steps)[0].line, 2);
  EXPECT_EQ((*parse.steps)[1].line, 6);
  EXPECT_EQ((*parse.steps)[1].source, "tap A within 2");
  EXPECT_EQ((*parse.steps)[2].line, 7);
  // Empty text is a valid run of no steps, told apart from a refusal by steps being set.
  Autoplay::Parse empty = Autoplay::FromText("", "empty");
  ASSERT_TRUE(empty.steps);
  EXPECT_TRUE(empty.steps->empty());
}

}  // namespace

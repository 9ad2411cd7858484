// The animation step records: every constructor's fields, the rolling-number expansion of each adder
// and the colour helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "hall_ui/AnimationManager.h"
#include "hall_ui/MyAnimationModel.h"
#include "hall_ui/MyColor.h"
#include "support/HallUiWorld.h"

namespace {

using namespace bingo;
using T = MyAnimationType;
using M = MyAnimationModel;

// The empty body only gives these tests their own suite name. The object, queue and log setup they
// rely on comes from the base fixture.
class AnimationSteps : public testsupport::HallUiWorld {};

// A list of steps as text: a value step is its number, other steps their kind; the time follows a
// step whose time is not the one its kind is expected to have.
std::string Describe(const std::vector<M::Ptr>& steps) {
  std::string out;
  for (const auto& s : steps) {
    if (!out.empty()) out += ' ';
    switch (s->type) {
      // The number a roll step shows is carried in its startValue, while endValue keeps the target
      // of the whole roll, so the text is built from startValue.
      case T::TextRallChange: out += std::to_string(s->startValue); break;
      case T::PlayAudioNumberChangeBegain: out += "begin"; break;
      case T::PlayAudioNumberChangeEnd: out += "end"; break;
      case T::Wait: out += "wait"; break;
      // A kind that no roll should hold is written by name, so a stray step shows up in the text
      // and the comparison fails on it.
      default: out += MyAnimationTypeName(s->type);
    }
  }
  return out;
}

// "a..b" for a run of numbers one apart, so long rolls stay readable.
std::string Compact(const std::string& described) {
  std::vector<std::string> words;
  size_t at = 0;
  // The bound is <= so that an empty text still yields one empty word. The last word ends at
  // size(), which sets at to size() + 1 and stops the loop: for "a b" at goes 0, 2, 4.
  while (at <= described.size()) {
    size_t space = described.find(' ', at);
    if (space == std::string::npos) space = described.size();
    words.push_back(described.substr(at, space - at));
    at = space + 1;
  }
  auto number = [](const std::string& w, long long& v) {
    // Words such as "begin" must be turned away before std::stoll, which throws on text that holds
    // no number. The cast to unsigned char is needed because std::isdigit is undefined for
    // negative char values.
    if (w.empty() || !(std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '-')) return false;
    v = std::stoll(w);
    return true;
  };
  std::string out;
  for (size_t i = 0; i < words.size();) {
    long long first = 0;
    size_t j = i;
    if (number(words[i], first)) {
      long long prev = first, v = 0;
      int step = 0;
      // The first pair fixes the direction and each later number must keep it, so 11 12 13 12
      // stops at 13. While step is 0 no direction is set, and only a difference of exactly one may
      // start a run; 50 50 stays two words.
      while (j + 1 < words.size() && number(words[j + 1], v) && (step == 0 ? (v == prev + 1 || v == prev - 1) : v == prev + step)) {
        if (step == 0) step = static_cast<int>(v - prev);
        prev = v;
        ++j;
      }
      // Only three or more numbers become a run. For "50 51" j is i + 1, so 50 is written alone
      // and the scan starts afresh at 51, which is why the table below spells such pairs out.
      if (j > i + 1) {
        out += (out.empty() ? "" : " ") + words[i] + ".." + words[j];
        i = j + 1;
        continue;
      }
    }
    out += (out.empty() ? "" : " ") + words[i];
    ++i;
  }
  return out;
}

struct RollCase {
  const char* adder;  // "arr" (AddAnimationToArr, 100), "q1" (AddAnimation, 50), "q2" (AddAnimation2)
  int32_t from;
  int32_t to;
  // In the form Compact makes, so a run of three or more must be written with dots here, or the
  // comparison fails even when the steps are right.
  const char* expected;
};

TEST_F(AnimationSteps, RollsExpandByTheirAdderAndAlwaysEndTheirSound) {
  // The long rolls follow one rule: skip as many whole thresholds as leave at least one number to
  // count, then count on. For q1 from 0 to 1230, (1230 - 1) / 50 is 24, so it starts at 24 * 50 =
  // 1200; 1250 also gives 24, hence 1200..1250 and not 1250 alone. When nothing is skipped, the
  // first number shown is the one after from.
  const RollCase cases[] = {
      // The three examples with 50.
      {"q1", 10, 40, "begin 11..40 wait end"},
      {"q1", 0, 1230, "begin 1200..1230 wait end"},
      {"q1", 0, 1250, "begin 1200..1250 wait end"},
      // Exactly the threshold, and one above it.
      {"q1", 0, 50, "begin 1..50 wait end"},
      {"q1", 0, 51, "begin 50 51 wait end"},
      {"arr", 0, 100, "begin 1..100 wait end"},
      {"arr", 0, 101, "begin 100 101 wait end"},
      {"arr", 5, 305, "begin 205..305 wait end"},
      // Falling rolls mirror rising ones.
      {"q1", 40, 10, "begin 39..10 wait end"},
      {"q1", 50, 0, "begin 49..0 wait end"},
      {"q1", 51, 0, "begin 1 0 wait end"},
      {"q1", 1230, 0, "begin 30..0 wait end"},
      {"arr", 300, 0, "begin 100..0 wait end"},
      {"arr", 5, 3, "begin 4 3 wait end"},
      // No change.
      {"q1", 7, 7, "begin wait end"},
      {"arr", 7, 7, "begin wait end"},
      {"q2", 7, 7, "begin wait end"},
      // Queue 2 shows every number, up and down.
      {"q2", 0, 120, "begin 1..120 wait end"},
      {"q2", 5, 2, "begin 4..2 wait end"},
      // Beyond its bound queue 2 first jumps.
      {"q2", 0, 10000, "begin 1..10000 wait end"},
      {"q2", 0, 25000, "begin 20000..25000 wait end"},
      {"q2", 0, -10001, "begin -10000 -10001 wait end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.adder) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
    auto* label = engine::SceneObject::Create("Label");
    // The 0.5 s given here must not reach the number steps: the checks below expect 0.01 s on each
    // of them, whatever time the roll had.
    auto roll = std::make_shared<M>(label, T::TextRallChange, "x", c.from, c.to, "!", 0.5f);
    std::vector<M::Ptr> steps;
    // Names other than "arr" and "q1" fall through to the second queue, so a mistyped adder in the
    // table would be tested as q2.
    if (std::string(c.adder) == "arr") {
      M line(T::OneLineAnimationPlay, 1.0f);
      line.AddAnimationToArr(roll);
      // Copies the shared pointers, so the steps stay alive after line goes out of scope at the
      // end of this branch.
      steps = *line.animationArr;
    } else if (std::string(c.adder) == "q1") {
      // The queue is static and keeps its steps from one case to the next, so it is emptied first;
      // otherwise the steps of earlier rolls would stand in front of this one's.
      AnimationManager::AnimationModelArr.clear();
      AnimationManager::AddAnimation(roll);
      steps = AnimationManager::AnimationModelArr;
    } else {
      AnimationManager::AnimationModelArr2.clear();
      AnimationManager::AddAnimation2(roll);
      steps = AnimationManager::AnimationModelArr2;
    }
    EXPECT_EQ(Compact(Describe(steps)), c.expected);
    // Even a roll without change gives begin, wait and end. This must be an ASSERT, because size()
    // - 2 below would wrap round on a shorter list.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.front()->time, 0);
    EXPECT_FLOAT_EQ(steps[steps.size() - 2]->time, 0.2f);
    EXPECT_EQ(steps.back()->time, 0);
    for (const auto& s : steps) {
      // The sound and wait steps are checked too: all steps of an expansion carry the object of
      // the roll they came from.
      EXPECT_EQ(s->obj.Get(), label);
      if (s->type != T::TextRallChange) continue;
      EXPECT_FLOAT_EQ(s->time, 0.01f);
      EXPECT_EQ(s->startStr, "x");
      EXPECT_EQ(s->endStr, "!");
      // Each number step keeps the final target, not its own number, so any of them can tell where
      // the roll ends.
      EXPECT_EQ(s->endValue, c.to);
    }
  }
}

TEST_F(AnimationSteps, OtherStepsAreAddedAsGivenAndNullStepsAreLogged) {
  auto wait = std::make_shared<M>(nullptr, T::Wait, 1.0f);
  AnimationManager::AddAnimation(wait);
  AnimationManager::AddAnimation2(wait);
  M line(T::OneLineAnimationPlay, 1.0f);
  line.AddAnimationToArr(wait);
  // Comparing vectors of shared pointers compares addresses, so this holds only if the very step
  // passed in was stored. A copy with equal fields would fail.
  EXPECT_EQ(AnimationManager::AnimationModelArr, std::vector<M::Ptr>{wait});
  EXPECT_EQ(AnimationManager::AnimationModelArr2, std::vector<M::Ptr>{wait});
  EXPECT_EQ(*line.animationArr, std::vector<M::Ptr>{wait});

  // The queue and the line each hold one step already, so a stored null would show as a size of 2
  // below.
  AnimationManager::AddAnimation(nullptr);
  line.AddAnimationToArr(nullptr);
  EXPECT_EQ(AnimationManager::AnimationModelArr.size(), 1u);
  EXPECT_EQ(line.animationArr->size(), 1u);
  EXPECT_TRUE(log.Contains("a null step is ignored"));
}

TEST_F(AnimationSteps, EveryConstructorSetsItsFieldsAndNoAlpha) {
  auto* o = engine::SceneObject::Create("Panel");
  // Set before the rows are built, because building a jump step logs the object's position at that
  // moment; the log check at the end expects these numbers.
  o->GetTransform().SetPosition({4, 5, 0});
  bool called = false;
  // Captures called by reference, so the check of the "jump" row, which runs the stored action,
  // can be seen from outside once the loop is done.
  std::function<void()> fn = [&] { called = true; };
  const engine::Vector3 a{1, 2, 3};
  const engine::Vector3 b{7, 8, 9};
  auto list = std::make_shared<M::List>();

  struct Row {
    // More than a label: the loop below reads it to decide what to expect. A form containing
    // "alpha" must set alpha, and one starting with "type" is not expected to carry an object.
    const char* form;
    M step;
    std::function<void(const M&)> check;
  };
  std::vector<Row> rows;
  rows.push_back({"default", M{}, [](const M& m) { EXPECT_EQ(m.type, T::Move); }});
  rows.push_back({"obj type target time", M(o, T::Move, a, 0.5f), [&](const M& m) {
                    EXPECT_EQ(m.targetPos, a);
                    EXPECT_EQ(m.time, 0.5f);
                  }});
  rows.push_back({"jump", M(o, T::Bezier, a, b, 0.5f, fn), [&](const M& m) {
                    EXPECT_EQ(m.BezierBegin, a);
                    EXPECT_EQ(m.BezierEnd, b);
                    EXPECT_EQ(m.time, 0.5f);
                    // Calling an empty std::function throws, so the action is checked first.
                    // Inside this lambda a failed ASSERT leaves only the lambda, and the loop goes
                    // on to the next row.
                    ASSERT_TRUE(m.action);
                    m.action();
                    EXPECT_EQ(m.scale, 0);
                  }});
  rows.push_back({"jump and scale", M(o, T::BezierScale, a, b, 2.0f, 0.5f, fn), [&](const M& m) {
                    EXPECT_EQ(m.BezierEnd, b);
                    EXPECT_EQ(m.scale, 2.0f);
                    EXPECT_EQ(m.time, 0.5f);
                    EXPECT_TRUE(m.action);
                  }});
  rows.push_back({"scale", M(o, T::Scale, 2.0f, 0.5f), [](const M& m) {
                    EXPECT_EQ(m.scale, 2.0f);
                    EXPECT_EQ(m.time, 0.5f);
                  }});
  // The trailing bool tells this overload from the scale one, which also takes two floats. The
  // scale check proves that 0.25 did not land in the wrong field.
  rows.push_back({"alpha", M(o, T::Alpha, 0.25f, 0.5f, true), [](const M& m) {
                    EXPECT_EQ(m.alpha, 0.25f);
                    EXPECT_EQ(m.time, 0.5f);
                    EXPECT_EQ(m.scale, 0);
                  }});
  rows.push_back({"move and alpha", M(o, T::MoveAndAlpha, a, 0.25f, 0.5f), [&](const M& m) {
                    EXPECT_EQ(m.targetPos, a);
                    EXPECT_EQ(m.alpha, 0.25f);
                    EXPECT_EQ(m.time, 0.5f);
                  }});
  rows.push_back({"move scale alpha", M(o, T::MoveScaleAlpha, a, 3.0f, 0.25f, 0.5f), [&](const M& m) {
                    EXPECT_EQ(m.targetPos, a);
                    EXPECT_EQ(m.scale, 3.0f);
                    EXPECT_EQ(m.alpha, 0.25f);
                    EXPECT_EQ(m.time, 0.5f);
                  }});
  rows.push_back({"text", M(o, T::TextChange, std::string("hi"), 0.5f), [](const M& m) { EXPECT_EQ(m.text, "hi"); }});
  rows.push_back({"image", M(o, T::ChangeImage, std::string("UI/a.respak"), std::string("pic"), 0.5f, true),
                  [](const M& m) {
                    EXPECT_EQ(m.assetPath, "UI/a.respak");
                    EXPECT_EQ(m.assetName, "pic");
                    EXPECT_TRUE(m.setNativeSize);
                    EXPECT_EQ(m.time, 0.5f);
                  }});
  rows.push_back({"roll", M(o, T::TextRallChange, "x", 1, 9, "!", 0.5f), [](const M& m) {
                    EXPECT_EQ(m.startStr, "x");
                    EXPECT_EQ(m.startValue, 1);
                    EXPECT_EQ(m.endValue, 9);
                    EXPECT_EQ(m.endStr, "!");
                  }});
  rows.push_back({"obj type time", M(o, T::HiddenObj, 0.5f), [](const M& m) { EXPECT_EQ(m.time, 0.5f); }});
  rows.push_back({"type list time", M(T::OneLineAnimationPlay, list, 2.0f), [&](const M& m) {
                    EXPECT_EQ(m.animationArr, list);  // the list itself, not a copy
                    EXPECT_EQ(m.time, 2.0f);
                    EXPECT_FALSE(m.obj);
                  }});
  rows.push_back({"type time", M(T::Wait, 1.0f), [](const M& m) { EXPECT_FALSE(m.obj); }});
  rows.push_back({"obj type", M(o, T::ViewPushOutWithHelper), [](const M& m) { EXPECT_EQ(m.time, 0); }});
  rows.push_back({"obj type action", M(o, T::CallBack, fn), [](const M& m) { EXPECT_TRUE(m.action); }});

  for (auto& row : rows) {
    SCOPED_TRACE(row.form);
    const M& m = row.step;
    // Compares two truths: alpha is still -1 exactly when the form does not mention it. "jump and
    // scale" must keep -1, while "move and alpha" must have replaced it.
    EXPECT_EQ(m.alpha == -1, std::string(row.form).find("alpha") == std::string::npos);
    // Steps of every form must own a list, even those that never use one, so that it can be read
    // without a null check.
    ASSERT_TRUE(m.animationArr);
    if (std::string(row.form) != "type list time") {
      EXPECT_TRUE(m.animationArr->empty());
    }
    // rfind with position 0 tests only the start of the text. "obj type time" is therefore checked
    // for its object, while "type time" is left out and checks in its own row that it has none.
    if (std::string(row.form) != "default" && std::string(row.form).rfind("type", 0) != 0) {
      EXPECT_EQ(m.obj.Get(), o);
    }
    EXPECT_EQ(m.type, row.step.type);
    row.check(m);
  }
  EXPECT_TRUE(called);
  EXPECT_TRUE(log.Contains("obj2.pos:(4.00, 5.00, 0.00) begin:(1.00, 2.00, 3.00)"));
  // Each constructor makes a list of its own.
  M first(o, T::Wait, 1.0f), second(o, T::Wait, 1.0f);
  // Compares the pointers, not the contents. If two steps shared a list, filling one line of
  // animations would fill the other as well.
  EXPECT_NE(first.animationArr, second.animationArr);
}

TEST(MyColorHelpers, PacksRoundsAndWritesHex) {
  struct Row {
    engine::Color color;
    // One byte per channel with red highest and alpha lowest: {0, 0.5, 1, 1} becomes 00 80 FF FF.
    // The casts in the table are needed because values with the top bit set do not fit int32_t,
    // and braces forbid narrowing.
    int32_t packed;
    const char* hex;
  };
  const Row rows[] = {
      {{1, 0, 0, 1}, static_cast<int32_t>(0xFF0000FFu), "FF0000"},
      {{0, 0.5f, 1, 1}, static_cast<int32_t>(0x0080FFFFu), "0080FF"},   // 127.5 rounds to even 128
      {{0, 0, 0, 0}, 0, "000000"},
      {{1, 1, 1, 1}, -1, "FFFFFF"},
      {{2.5f / 255, 0, 0, 0}, 0x02000000, "020000"},                     // a half-way channel: 2.5 to 2
      {{3.5f / 255, 0, 0, 0}, 0x04000000, "040000"},                     // 3.5 to 4
  };
  for (const auto& row : rows) {
    EXPECT_EQ(MyColor::ColorToInt(row.color), row.packed) << row.hex;
    EXPECT_EQ(MyColor::EncodeColor(row.color), row.hex);
  }
  // Only the low 24 bits are written, padded to six digits: 0x12ABCDEF loses its 12, and 10
  // becomes 00000A.
  EXPECT_EQ(MyColor::DecimalToHex(-1), "FFFFFF");
  EXPECT_EQ(MyColor::DecimalToHex(0x12ABCDEF), "ABCDEF");
  EXPECT_EQ(MyColor::DecimalToHex(10), "00000A");
}

}  // namespace

// The fade by names that the sequencer's alpha steps and the game animation queue share.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hall_ui/FadeByNames.h"
#include "support/UiWorld.h"

namespace {

class FadeByNamesTest : public testsupport::UiWorld {};

TEST_F(FadeByNamesTest, NamesEndingInTextImageOrButtonFadeLinearlyOnUnscaledTimeInactiveOnesIncluded) {
  auto* canvas = MakeCanvas("Canvas");
  auto* panelImage = MakeImage("PanelImage", canvas, {0, 0}, {400, 400});  // the object itself fades too
  engine::SceneObject* panel = &panelImage->Object();
  auto* titleText = MakeRect("TitleText", panel, {0, 100}, {200, 40})->Add<engine::Text>();
  auto* okButton = MakeImage("OkButton", panel, {0, -100}, {100, 40});
  auto* frame = MakeImage("Frame", panel, {0, 0}, {300, 300});  // no matching ending: stays
  auto* label = MakeRect("Label", panel, {0, 0}, {100, 40})->Add<engine::Text>();
  // Under an inactive object, and a text on an object named like an image (the name picks the image).
  auto* hidden = MakeRect("Hidden", panel, {0, 0}, {10, 10});
  auto* deepText = MakeRect("DeepText", hidden, {0, 0}, {10, 10})->Add<engine::Text>();
  hidden->SetActive(false);
  auto* misnamed = MakeRect("IconImage", panel, {0, 0}, {10, 10})->Add<engine::Text>();

  engine::Time::SetScale(0);
  bingo::FadeByNames(panel, 0.2f, 1.0f);
  bingo::FadeByNames(nullptr, 0, 1);  // nothing
  engine::Runtime::RunFrames(15);     // half of 1 s of unscaled time
  for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{panelImage, titleText, okButton, deepText})
    EXPECT_NEAR(g->Alpha(), 0.6f, 1e-4) << g->Object().Name();
  engine::Runtime::RunFrames(15);
  for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{panelImage, titleText, okButton, deepText})
    EXPECT_FLOAT_EQ(g->Alpha(), 0.2f) << g->Object().Name();
  EXPECT_FLOAT_EQ(frame->Alpha(), 1);
  EXPECT_FLOAT_EQ(label->Alpha(), 1);
  EXPECT_FLOAT_EQ(misnamed->Alpha(), 1);
  engine::Time::SetScale(1);
}

}  // namespace

/*
 * Checks how a canvas turns screen size into a scale and a root rect, how points map between
 * screen, world and local space, and what the widgets built on it report. Most tests make a canvas
 * first, hang rects, images or buttons under it, and then compare sizes, corners or descriptions
 * with values worked out by hand. The numbers rest on the fixture's 1920x1080 screen, whose centre
 * is (960, 540), unless a test sets another size. Screen size and the component registry are
 * reached through static calls rather than held by the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HitTester.h"
#include "engine/scene/Image.h"
#include "engine/ui/InputField.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/scene/TreeDump.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMath.h"
#include "support/UiWorld.h"

using namespace engine;

namespace {

class CanvasTest : public testsupport::UiWorld {
 protected:
  // The scaling fields have to be set before FitToScreen, which computes the scale and root size
  // from them. Calling it here lets a test read both at once, without running a frame.
  SceneObject* ReferenceCanvas(Vector2 reference, float match) {
    auto* o = SceneObject::Create("Canvas", nullptr, true);
    auto* c = o->Add<Canvas>();
    c->scaleMode = ScaleMode::ReferenceSize;
    c->referenceResolution = reference;
    c->matchWidthOrHeight = match;
    c->FitToScreen();
    o->Add<HitTester>();
    return o;
  }
};

TEST_F(CanvasTest, ReferenceWidthCanvasOnAFullHdScreen) {
  auto* canvas = ReferenceCanvas({1280, 720}, 0);
  // With match 0 only the width counts: 1920 / 1280 = 1.5. The root rect then measures 1920 / 1.5
  // by 1080 / 1.5, which is 1280x720 in canvas units.
  EXPECT_FLOAT_EQ(canvas->Get<Canvas>()->Scale(), 1.5f);
  EXPECT_EQ(canvas->GetTransform().Size(), (Vector2{1280, 720}));
  auto* rect = MakeRect("Box", canvas, {0, 0}, {200, 100});
  auto corners = rect->GetTransform().WorldCorners();
  // The box is 200x100 canvas units, so 300x150 pixels around (960, 540): x runs from 810 to 1110
  // and y from 465 to 615. Corners start at the lowest x and y, go to the higher y, then across.
  const Vector3 expected[] = {{810, 465, 0}, {810, 615, 0}, {1110, 615, 0}, {1110, 465, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(corners[i].x, expected[i].x);
    EXPECT_FLOAT_EQ(corners[i].y, expected[i].y);
  }
  auto local = UiMath::ScreenToLocalInRect(rect->GetTransform(), {960, 540}, nullptr);
  ASSERT_TRUE(local);
  EXPECT_FLOAT_EQ(local->x, 0);
  EXPECT_FLOAT_EQ(local->y, 0);
  // The way back divides by the scale: (1110, 465) lies (150, -75) pixels from the centre, which
  // is (100, -50) in the rect's own units.
  local = UiMath::ScreenToLocalInRect(rect->GetTransform(), {1110, 465}, nullptr);
  EXPECT_FLOAT_EQ(local->x, 100);
  EXPECT_FLOAT_EQ(local->y, -50);
  EXPECT_TRUE(UiMath::RectContainsScreenPoint(rect->GetTransform(), {960, 540}, nullptr));
  EXPECT_FALSE(UiMath::RectContainsScreenPoint(rect->GetTransform(), {700, 540}, nullptr));
}

TEST_F(CanvasTest, ReferenceScaleFollowsTheMatch) {
  struct Row {
    int w, h;
    float match, scale;
  };
  // For 2560x1080 the width ratio is 2 and the height ratio 1.5. Match 0 takes the first and match
  // 1 the second, while 0.5 gives their geometric mean, sqrt(2 * 1.5) = 1.732, not the plain
  // average 1.75.
  for (Row r : {Row{2560, 1080, 0, 2}, Row{2560, 1080, 1, 1.5f}, Row{2560, 1080, 0.5f, std::sqrt(3.0f)},
                Row{1280, 720, 0, 1}, Row{640, 1080, 0, 0.5f}}) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h) + " match " + std::to_string(r.match));
    Device::SetScreenSize(r.w, r.h);
    Runtime::Reset();
    auto* canvas = ReferenceCanvas({1280, 720}, r.match);
    EXPECT_NEAR(canvas->Get<Canvas>()->Scale(), r.scale, 1e-5);
    Vector2 size = canvas->GetTransform().Size();
    // Size times scale must give the screen again, so the root may differ from the reference size:
    // 640x1080 at scale 0.5 makes it 1280x2160.
    EXPECT_NEAR(size.x, static_cast<float>(r.w) / r.scale, 1e-2);
    EXPECT_NEAR(size.y, static_cast<float>(r.h) / r.scale, 1e-2);
  }
}

TEST_F(CanvasTest, RootRectFollowsTheScreenInTheLayoutPhase) {
  auto* canvas = ReferenceCanvas({1280, 720}, 0);
  Device::SetScreenSize(2560, 1440);
  // The canvas was fitted at scale 1.5 for the old screen and nothing calls FitToScreen again, so
  // the frame itself has to refit it. The new scale is 2560 / 1280 = 2, with the root at the new
  // screen's centre.
  Runtime::RunFrames(1);
  EXPECT_FLOAT_EQ(canvas->Get<Canvas>()->Scale(), 2);
  EXPECT_EQ(canvas->GetTransform().Size(), (Vector2{1280, 720}));
  EXPECT_EQ(canvas->GetTransform().Position(), (Vector3{1280, 720, 0}));
}

TEST_F(CanvasTest, CameraCanvasMapsThroughItsCamera) {
  auto* camObject = SceneObject::Create("Main Camera");
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObject->Add<Camera>();
  // Half the visible height in world units, so the full 1080 pixels span 10 units.
  cam->orthographicSize = 5;
  cam->main = true;
  EXPECT_EQ(Camera::Main(), cam);

  auto* canvas = SceneObject::Create("World", nullptr, true);
  auto* c = canvas->Add<Canvas>();
  c->renderMode = RenderMode::Camera;
  c->camera = Ref<Camera>(cam);
  // With the camera at z = -10, a plane 10 units ahead puts the canvas at z = 0, which the corner
  // check below relies on.
  c->planeDistance = 10;
  c->FitToScreen();
  canvas->Add<HitTester>();
  EXPECT_EQ(canvas->GetTransform().Size(), (Vector2{1920, 1080}));
  auto* b = MakeButton("B", canvas, {0, 0}, {200, 100});

  auto corners = b->GetTransform().WorldCorners();
  EXPECT_NEAR(corners[0].x, -100.0f * 10 / 1080, 1e-5);  // world units: 10 units over 1080 pixels
  EXPECT_NEAR(corners[0].z, 0, 1e-5);
  // Corner 2 is the one with the highest x and y, half the button's size from the centre: (960 +
  // 100, 540 + 50) = (1060, 590).
  Vector2 s = UiMath::WorldToScreen(cam, corners[2]);
  EXPECT_NEAR(s.x, 1060, 1e-3);
  EXPECT_NEAR(s.y, 590, 1e-3);
  auto local = UiMath::ScreenToLocalInRect(b->GetTransform(), {1010, 540}, cam);
  ASSERT_TRUE(local);
  EXPECT_NEAR(local->x, 50, 1e-3);
  EXPECT_NEAR(local->y, 0, 1e-3);
  // The right edge lies at x = 1060, so the two probes sit 10 pixels to either side of it.
  EXPECT_TRUE(UiMath::RectContainsScreenPoint(b->GetTransform(), {1050, 540}, cam));
  EXPECT_FALSE(UiMath::RectContainsScreenPoint(b->GetTransform(), {1070, 540}, cam));
  // The third component is the distance from the camera, so 10 from z = -10 lands on the canvas
  // plane.
  Vector3 w = cam->ScreenToWorld({960, 540, 10});
  EXPECT_NEAR(w.z, 0, 1e-5);

  EXPECT_TRUE(UiDriver::Tap("World/B"));
  EXPECT_EQ(events, std::vector<std::string>{"B.click"});

  // Overlay canvases lie above camera canvases.
  auto* overlay = MakeCanvas("Overlay");
  MakeButton("Top", overlay, {0, 0}, {100, 100});
  EXPECT_EQ(UiDriver::WhyNotTappable("World/B"), "covered by Overlay/Top");
  cam->main = false;
  // Clearing the flag is enough to leave no main camera, even though the component still exists.
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CanvasTest, DumpMarksObjectsOffScreen) {
  auto* canvas = MakeCanvas("Canvas");
  MakeImage("Visible", canvas, {0, 0}, {100, 100});
  // Spans 2410..2510 on a screen 1920 wide, so no part of it is visible.
  MakeImage("Gone", canvas, {1500, 0}, {100, 100});
  MakeImage("Edge", canvas, {1000, 0}, {100, 100});  // 1910..2010: still partly on the screen
  std::string dump = TreeDump::Text();
  EXPECT_NE(dump.find("Gone sprite=none offscreen"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Visible sprite=none offscreen"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Edge sprite=none offscreen"), std::string::npos) << dump;
}

TEST_F(CanvasTest, WidgetDescriptions) {
  auto* canvas = MakeCanvas("Canvas");
  auto* image = MakeImage("I", canvas, {0, 0}, {10, 10});
  image->SetSprite(Sprite::CreateSized("bar", 10, 10));
  auto* text = MakeRect("T", canvas, {0, 0}, {10, 10})->Add<Text>();
  auto* button = MakeButton("B", canvas, {0, 0}, {10, 10});
  auto* group = MakeRect("G", canvas, {0, 0}, {10, 10})->Add<CanvasGroup>();
  auto* faded = MakeImage("F", &group->Object(), {0, 0}, {10, 10});
  auto* toggle = MakeRect("Tg", canvas, {0, 0}, {10, 10})->Add<Toggle>();

  EXPECT_EQ(image->Describe(), "sprite=bar");
  // The fill part shows up only once the image is of the Filled type with a partial amount; the
  // description before this has none.
  image->type = ImageType::Filled;
  image->SetFillAmount(0.25f);
  EXPECT_EQ(image->Describe(), "sprite=bar fill=0.25");
  image->SetAlpha(0.627451f);
  EXPECT_EQ(image->Describe(), "sprite=bar fill=0.25 alpha=0.627");
  group->alpha = 0.5f;
  faded->SetAlpha(0.5f);
  // The description shows the effective alpha, the group's 0.5 times the image's own 0.5.
  EXPECT_EQ(faded->Describe(), "sprite=none alpha=0.25");
  // Ignoring parent groups cuts off groups above this one, not its own alpha, so the image under
  // it stays at 0.25.
  group->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(faded->EffectiveAlpha(), 0.25f);

  text->SetText("two\nlines");
  // The line break is written as an escape, which keeps a description on a single line.
  EXPECT_EQ(text->Describe(), "\"two\\nlines\"");
  EXPECT_EQ(button->Describe(), "[Button]");
  button->interactable = false;
  EXPECT_EQ(button->Describe(), "[Button] off");
  // Set back to true first, so that the "off" below can only come from the disabled component.
  button->interactable = true;
  button->SetEnabled(false);
  EXPECT_EQ(button->Describe(), "[Button] off");
  EXPECT_EQ(toggle->Describe(), "off");
  toggle->SetIsOn(true);
  EXPECT_EQ(toggle->Describe(), "on");
}

TEST_F(CanvasTest, FillAmountIsClamped) {
  auto* image = MakeImage("I", MakeCanvas("Canvas"), {0, 0}, {10, 10});
  struct Row {
    float in, out;
  };
  // 1.0000001f is stored as the next float above 1, so it must be clamped too. The comparison is
  // exact and would catch even that small excess.
  for (Row r : {Row{0.3f, 0.3f}, Row{1, 1}, Row{1.0000001f, 1}, Row{1.5f, 1}, Row{-0.2f, 0}, Row{0, 0}}) {
    image->SetFillAmount(r.in);
    EXPECT_EQ(image->FillAmount(), r.out) << r.in;
  }
  // Through the registry as templates and scripts set it.
  EXPECT_TRUE(ComponentRegistry::Instance().SetField(*image, "fillAmount", FieldValue(2.0)));
  // Setting the field by name has to go through the same clamp as SetFillAmount, so 2.0 ends up as
  // 1.
  EXPECT_EQ(image->FillAmount(), 1);
}

TEST_F(CanvasTest, SpriteFromADecodedPngGivesTheNativeSize) {
  std::string png = testsupport::PatternPng(37, 21);
  std::string error;
  auto texture = TextureFromBytes(png, &error, "pattern");
  ASSERT_TRUE(texture) << error;
  auto sprite = Sprite::Create(texture, {0, 0, 37, 21});
  ASSERT_TRUE(sprite);
  auto* image = MakeImage("Picture", MakeCanvas("Canvas"), {0, 0}, {100, 100});
  image->SetSprite(sprite);
  // Replaces the 100x100 rect with the sprite's own 37x21 pixels.
  image->SetNativeSize();
  EXPECT_EQ(image->GetTransform().Size(), (Vector2{37, 21}));
  EXPECT_FLOAT_EQ(image->PreferredWidth(), 37);

  texture->SetPixel(3, 4, {1, 0, 0.5f, 1});
  Color c = texture->GetPixel(3, 4);
  EXPECT_FLOAT_EQ(c.r, 1);
  // Blue 0.5 has no exact 8-bit value (127.5 of 255), so one step of 1/255 is allowed; red 1 is
  // exact.
  EXPECT_NEAR(c.b, 0.5f, 1.0f / 255);
  std::string again = EncodeTexturePng(*texture, &error);
  ASSERT_FALSE(again.empty()) << error;
  auto decoded = TextureFromBytes(again, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 37);
  // PNG is lossless, so the pixel read after encoding and decoding must equal the texture's stored
  // one exactly, without a tolerance.
  EXPECT_EQ(decoded->GetPixel(3, 4), texture->GetPixel(3, 4));
}

TEST_F(CanvasTest, MaterialParametersNeverReachTheSharedAsset) {
  auto shared = std::make_shared<Material>();
  shared->name = "ImageGrey";
  shared->floats["_Amount"] = 1;
  auto* a = MakeImage("A", MakeCanvas("Canvas"), {0, 0}, {10, 10});
  a->SetMaterial(shared);
  a->SetMaterialVector("_Center", {1, 2, 0, 0});
  a->SetMaterialFloat("_Silder", 0.4f);
  EXPECT_EQ(a->GetMaterialVector("_Center"), (Vector4{1, 2, 0, 0}));
  EXPECT_FLOAT_EQ(a->GetMaterialFloat("_Silder"), 0.4f);
  // The image never set "_Amount", so the read falls through to the shared material's value.
  // "_Silder" was set on the image and must not appear in the shared map.
  EXPECT_FLOAT_EQ(a->GetMaterialFloat("_Amount"), 1);
  EXPECT_EQ(shared->floats.count("_Silder"), 0u);
  a->SetMaterial(nullptr);  // back to the default
  EXPECT_EQ(a->GetMaterial(), nullptr);
  // Dropping the material also drops the values set on the image, so the read returns the caller's
  // fallback of -1.
  EXPECT_FLOAT_EQ(a->GetMaterialFloat("_Silder", -1), -1);
}

TEST_F(CanvasTest, EveryWidgetIsBuiltByName) {
  for (const char* name : {"Image", "Text", "Button", "Canvas", "CanvasGroup", "HitTester", "Camera", "Dropdown",
                           "InputField", "Toggle", "Slider", "ScrollPanel", "Scrollbar", "LayoutElement",
                           "ColumnLayout", "RowLayout", "GridLayout", "PointerListener"}) {
    SCOPED_TRACE(name);
    auto* o = SceneObject::Create("O", nullptr, true);
    // A fresh object per name keeps the widgets from meeting each other on one object.
    EXPECT_NE(o->AddByName(name), nullptr);
  }
  auto* info = ComponentRegistry::Instance().Find("Image");
  ASSERT_TRUE(info);
  // The registry knows base types as well, so "Image" can be asked for as a "Graphic".
  EXPECT_TRUE(ComponentRegistry::Instance().IsA(*info, "Graphic"));
  EXPECT_TRUE(ComponentRegistry::Instance().FindField(*info, "color"));
}

}  // namespace

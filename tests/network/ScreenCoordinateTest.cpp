// Player.GetScreenCoordinate: an object's world x and y read as a screen point, mapped into the
// canvas's rect through the canvas's own camera (none for overlay canvases).
#include <gtest/gtest.h>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/base/Ref.h"
#include "engine/scene/SceneObject.h"
#include "network/Player.h"
#include "support/LogCapture.h"
#include "support/UiWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Places a marker object in the world for each case; UiWorld supplies the overlay canvases.
class ScreenCoordinateTest : public testsupport::UiWorld {
 protected:
  engine::SceneObject* At(Vector3 world) {
    auto* o = engine::SceneObject::Create("Marker");
    o->GetTransform().SetPosition(world);
    return o;
  }
};

TEST_F(ScreenCoordinateTest, OverlayCanvasTakesWorldUnitsAsPixels) {
  struct Row {
    float scale;
    Vector3 world;
    Vector2 local;
  };
  // The result is (world - screen centre) / scale, with the centre at 960, 540. For scale 2, (1160
  // - 960) / 2 = 100 and (440 - 540) / 2 = -50; for scale 0.5, -960 / 0.5 = -1920. The z of 7 has
  // no effect.
  for (Row r : {Row{1, {960, 540, 0}, {0, 0}}, Row{1, {1060, 590, 7}, {100, 50}}, Row{2, {1160, 440, 0}, {100, -50}},
                Row{0.5f, {0, 0, 0}, {-1920, -1080}}}) {
    SCOPED_TRACE(r.scale);
    auto* canvas = MakeCanvas("Overlay", r.scale);
    Vector2 p = bingo::Player::GetScreenCoordinate(canvas->Get<engine::Canvas>(), At(r.world));
    EXPECT_NEAR(p.x, r.local.x, 1e-3);
    EXPECT_NEAR(p.y, r.local.y, 1e-3);
  }
}

TEST_F(ScreenCoordinateTest, CameraCanvasMapsThroughItsCamera) {
  auto* camObject = engine::SceneObject::Create("Main Camera");
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camObject->Add<engine::Camera>();
  cam->orthographicSize = 5;
  auto* canvasObject = engine::SceneObject::Create("World", nullptr, true);
  auto* canvas = canvasObject->Add<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::Camera;
  canvas->camera = engine::Ref<engine::Camera>(cam);
  canvas->planeDistance = 10;
  canvas->FitToScreen();

  // The object's world x and y are read as pixels, whatever world the camera shows.
  Vector2 p = bingo::Player::GetScreenCoordinate(canvas, At({1010, 490, 3}));
  // The distance from the screen centre in pixels: 1010 - 960 and 490 - 540. The marker's z of 3
  // plays no part, and neither does the camera's orthographic size.
  EXPECT_NEAR(p.x, 50, 1e-2);
  EXPECT_NEAR(p.y, -50, 1e-2);
}

TEST_F(ScreenCoordinateTest, MissingCanvasOrObjectGivesOriginWithAWarning) {
  testsupport::LogCapture log;
  auto* canvas = MakeCanvas("Overlay");
  // Each pair lacks just one argument, so either null on its own must be enough to give the
  // origin.
  for (auto [cvs, obj] : {std::pair<engine::Canvas*, engine::SceneObject*>{nullptr, At({1, 2, 0})},
                          {canvas->Get<engine::Canvas>(), nullptr}}) {
    Vector2 p = bingo::Player::GetScreenCoordinate(cvs, obj);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
  }
  // One warning per call, hence two for the two pairs.
  EXPECT_EQ(log.Count("GetScreenCoordinate: no canvas or no object"), 2);
}

}  // namespace

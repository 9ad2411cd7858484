#if defined(BINGO_DEV_TOOLS)

#include "hall_ui/devtools/ImageTest.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Folders.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Image.h"

namespace bingo {

namespace {

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

void LogTimeOfDay() {
  auto now = engine::Clock::LocalNow();
  engine::Log::Info(engine::Format("{0:D2}:{1:D2}:{2:D2}.{3:D3}", now.hour, now.minute, now.second, now.millisecond));
}

}  // namespace

std::shared_ptr<engine::Texture> ImageTest::ScaleTextureCutOut(const engine::Texture& source, float startX,
                                                               float startY, float width, float height) {
  const float maxW = std::max(0.0f, static_cast<float>(source.width) - startX);
  const float maxH = std::max(0.0f, static_cast<float>(source.height) - startY);
  const int outW = static_cast<int>(std::ceil(std::clamp(width, 0.0f, maxW)));
  const int outH = static_cast<int>(std::ceil(std::clamp(height, 0.0f, maxH)));
  auto result = engine::Texture::Create(outW, outH, false);
  const int lastX = std::max(0, source.width - 1);
  const int lastY = std::max(0, source.height - 1);
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      const float u = static_cast<float>(x) + startX;
      const float v = static_cast<float>(y) + startY;
      const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, lastX);
      const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, lastY);
      const int x1 = std::min(x0 + 1, lastX);
      const int y1 = std::min(y0 + 1, lastY);
      const float fx = std::clamp(u - std::floor(u), 0.0f, 1.0f);
      const float fy = std::clamp(v - std::floor(v), 0.0f, 1.0f);
      engine::Color bottom = Lerp(source.GetPixel(x0, y0), source.GetPixel(x1, y0), fx);
      engine::Color top = Lerp(source.GetPixel(x0, y1), source.GetPixel(x1, y1), fx);
      engine::Color c = Lerp(bottom, top, fy);
      result->SetPixel(x, y, {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)});
    }
  }
  result->anisoLevel = 2;
  result->Apply();
  return result;
}

void ImageTest::OnStart() {
  auto sprite = leftImage ? leftImage->GetSprite() : nullptr;
  if (!sprite || !sprite->texture || !sprite->texture->HasPixels()) {
    engine::Log::Warning("ImageTest: the left image has no sprite with pixels");
    return;
  }
  const auto& rect = sprite->rect;
  const int w = static_cast<int>(rect.width);
  const int h = static_cast<int>(rect.height);
  auto copy = engine::Texture::Create(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      copy->SetPixel(x, y, sprite->texture->GetPixel(static_cast<int>(rect.x) + x, static_cast<int>(rect.y) + y));
  copy->Apply();

  LogTimeOfDay();
  auto cut = ScaleTextureCutOut(*copy, 0, 0, 174, 122);
  LogTimeOfDay();

  if (rightImage) {
    rightImage->SetSprite(engine::Sprite::Create(
        cut, engine::Rect(0, 0, static_cast<float>(cut->width), static_cast<float>(cut->height)), {0, 0}));
    rightImage->SetNativeSize();
  }
  auto path = engine::Folders::Persistent() / "001.png";
  engine::Log::Info("ImageTest: " + path.string());
  std::string error;
  std::string png = engine::EncodeTexturePng(*cut, &error);
  if (png.empty() || !engine::WriteFileAtomic(path, png, &error))
    engine::Log::Warning("ImageTest: \"001.png\" not written: " + error);
}

void ImageTest::Register() {
  auto& registry = engine::ComponentRegistry::Instance();
  if (registry.Find("ImageTest")) return;
  registry.Register<ImageTest>("ImageTest", "Behaviour")
      .Field("leftImage", &ImageTest::leftImage)
      .Field("rightImage", &ImageTest::rightImage);
}

}  // namespace bingo

#endif

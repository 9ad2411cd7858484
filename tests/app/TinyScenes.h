// A built-in resources folder of one small scene "Splash" for runs of the client without servers:
// a canvas with a label reading "Hello", a toggle "Switch" that a tap turns on, and an input field.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/BundleBuilder.h"

namespace apptest {

// Both anchors sit in the middle of the parent, so the size is absolute and the position counts
// from the parent's centre: x -200 puts the switch left of it.
inline nlohmann::json Rect(float width, float height, float x = 0, float y = 0) {
  return {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {width, height}},
          {"anchoredPosition", {x, y}}};
}

// The extra components must be an array of component objects. They go on the canvas behind its own
// two, which is how a test gets a probe into the first scene.
inline nlohmann::json SplashScene(nlohmann::json extraRootComponents = nlohmann::json::array()) {
  using nlohmann::json;
  json canvasComponents = {{{"type", "Canvas"}}, {{"type", "HitTester"}}};
  for (const auto& c : extraRootComponents) canvasComponents.push_back(c);
  json label = {{"name", "Label"},
                {"transform", {{"rect", Rect(300, 60, 0, 200)}}},
                {"components", {{{"type", "Text"}, {"fields", {{"text", "Hello"}}}}}}};
  json toggle = {{"name", "Switch"},
                 {"transform", {{"rect", Rect(120, 60, -200, 0)}}},
                 {"components",
                  {{{"type", "Image"}, {"fields", {{"sprite", {{"asset", "box"}, {"kind", "sprite"}}}}}},
                   {{"type", "Toggle"}}}}};
  json inputText = {{"name", "Text"},
                    {"transform", {{"rect", Rect(200, 50)}}},
                    {"components", {{{"type", "Text"}}}}};
  // The input field finds its text by the path Canvas/Name/Text, and autoplay steps use such paths
  // too, so renaming any of these objects breaks both.
  json input = {{"name", "Name"},
                {"transform", {{"rect", Rect(200, 50, 200, 0)}}},
                {"components",
                 {{{"type", "Image"}, {"fields", {{"sprite", {{"asset", "box"}, {"kind", "sprite"}}}}}},
                  {{"type", "InputField"}, {"fields", {{"textComponent", {{"ref", "Canvas/Name/Text"}}}}}}}},
                {"children", {inputText}}};
  json canvas = {{"name", "Canvas"},
                 {"transform", {{"rect", {{"sizeDelta", {1280, 720}}}}}},
                 {"components", canvasComponents},
                 {"children", {label, toggle, input}}};
  return {{"scene", "Splash"}, {"roots", {canvas}}};
}

// The sprite has to be called box, the name that the images of the switch and the input field
// refer to and that the dump is expected to show.
inline void WriteTinyScenes(const std::filesystem::path& folder, const nlohmann::json& splash = SplashScene()) {
  testsupport::BundleBuilder content("resources");
  content.AddSpriteSize("box", 120, 60).AddScene("Splash", splash);
  content.WriteFolder(folder);
}

}  // namespace apptest

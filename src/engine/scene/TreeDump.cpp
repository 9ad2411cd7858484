/*
 * Writes the live tree as indented text by walking the scene roots and then the survivor roots
 * depth first. Each line is built from the object's state, its components' descriptions and an
 * optional screen test that another layer installs.
 */
#include "engine/scene/TreeDump.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Scenes.h"
#include "engine/scene/WorldState.h"

namespace engine {
namespace {

std::function<bool(const SceneObject&)>& OffscreenTest() {
  static std::function<bool(const SceneObject&)> test;
  return test;
}

void DumpObject(std::string& out, SceneObject& o, int depth, bool includeInactive) {
  // Returning here drops the whole subtree, as nothing below an inactive object is active in the
  // hierarchy.
  if (!o.ActiveInHierarchy() && !includeInactive) return;
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += o.Name();
  if (!o.ActiveInHierarchy()) out += " inactive";
  for (int i = 0; i < o.ComponentCount(); ++i) {
    std::string d = o.ComponentAt(i)->Describe();
    if (!d.empty()) out += " " + d;
  }
  auto& test = OffscreenTest();
  // The screen test is asked only about objects with a UI rectangle.
  if (test && o.GetTransform().HasUiRect() && test(o)) out += " offscreen";
  out += "\n";
  for (int i = 0; i < o.ChildCount(); ++i) DumpObject(out, *o.Child(i), depth + 1, includeInactive);
}

}  // namespace

std::string TreeDump::Text(bool includeInactive) {
  auto& w = World();
  std::string out = "scene \"" + w.sceneName + "\"\n";
  for (auto& r : w.sceneRoots) DumpObject(out, *r, 1, includeInactive);
  out += "survivors\n";
  for (auto& r : w.survivorRoots) DumpObject(out, *r, 1, includeInactive);
  return out;
}

void TreeDump::SetOffscreenTest(std::function<bool(const SceneObject&)> test) { OffscreenTest() = std::move(test); }

std::string TreeDump::Number(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Stripping zeros stops at the decimal point, so 100.000 becomes "100." and then "100", keeping
  // its integer zeros. A value such as -0.0001 is rounded to "-0.000" and reaches the next check
  // as "-0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

}  // namespace engine

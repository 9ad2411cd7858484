// Templates and scene files: JSON object trees turned into scene objects through the component
// registry. The format is described in README.md ("Templates and scenes").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class TemplateAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Template;
  TemplateAsset(std::string name, nlohmann::json tree, std::weak_ptr<AssetSource> source = {});
  ~TemplateAsset() override;
  // Null, with the reason in *error, when the text is not a JSON object.
  static std::shared_ptr<TemplateAsset> Parse(std::string name, std::string_view text,
                                              std::weak_ptr<AssetSource> source = {}, std::string* error = nullptr);
  AssetKind Kind() const override { return kKind; }

  const nlohmann::json& Tree() const { return tree_; }
  const std::weak_ptr<AssetSource>& Source() const { return source_; }
  // The template's own root object, built on first use: held here, in no scene, never updated.
  SceneObject* Root();

 private:
  nlohmann::json tree_;
  std::weak_ptr<AssetSource> source_;
  std::unique_ptr<SceneObject> root_;
  bool built_ = false;
};

class SceneAsset : public Asset {
 public:
  static constexpr AssetKind kKind = AssetKind::Scene;
  SceneAsset(std::string name, nlohmann::json scene, std::weak_ptr<AssetSource> source = {});
  // Null, with the reason in *error, when the text is not {"scene": ..., "roots": [...]}.
  static std::shared_ptr<SceneAsset> Parse(std::string name, std::string_view text,
                                           std::weak_ptr<AssetSource> source = {}, std::string* error = nullptr);
  AssetKind Kind() const override { return kKind; }

  const nlohmann::json& Data() const { return scene_; }
  const std::weak_ptr<AssetSource>& Source() const { return source_; }
  // The detached roots of a fresh build (no creation steps run yet).
  std::vector<std::unique_ptr<SceneObject>> Build() const;

 private:
  nlohmann::json scene_;
  std::weak_ptr<AssetSource> source_;
};

// A copy of the template's root, named "<name>(Clone)"; see Clone(const SceneObject&, ...).
SceneObject* Clone(TemplateAsset& source, SceneObject* parent = nullptr, Placement placement = Placement::KeepLocal);
SceneObject* Clone(const std::shared_ptr<TemplateAsset>& source, SceneObject* parent = nullptr,
                   Placement placement = Placement::KeepLocal);

// Builds a detached tree from one object of a template or scene file. Bad content is logged and
// skipped; `what` names the file in log lines.
std::unique_ptr<SceneObject> BuildTemplateTree(const nlohmann::json& tree, const std::weak_ptr<AssetSource>& source,
                                               const std::string& what);

}  // namespace engine

/*
 * Turns JSON into object trees for templates and scenes, in two passes. BuildNode first creates
 * objects, transforms and components with default fields, depth-first, and queues the "fields"
 * blocks in a BuildContext; ApplyFields then converts and sets the values, once the objects that
 * refs can name exist. A template entry inside a tree is built through a context of its own, so
 * its refs resolve within itself. Bad values inside a parsed file are skipped or replaced, mostly
 * with a log line, and the build goes on. TemplateAsset builds its tree once and clones it, while
 * SceneAsset::Build makes new roots on every call.
 */
#include "engine/scene/Template.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/WorldState.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Holds raw pointers: the component belongs to its object, and fields points into the source JSON,
// so both the tree and the JSON must stay alive until ApplyFields has run.
struct PendingComponent {
  Component* component;
  const ClassInfo* info;
  const Json* fields;
  std::string path;
};

// The state of one build. The roots have to be filled in after BuildNode and before ApplyFields,
// because ResolvePath starts from them.
struct BuildContext {
  std::string what;
  std::weak_ptr<AssetSource> source;
  std::vector<SceneObject*> roots;  // ref paths start here ("" is roots[0] for templates)
  bool scene = false;
  std::vector<PendingComponent> pending;
  std::vector<std::string> expanding;  // templates being placed around this build, outermost first
  std::string field;  // the field being read, for log lines: "field \"x\" of Type on a/b"
};

// " in <field>" for a log line about the field being read.
std::string InField(const BuildContext& ctx) { return ctx.field.empty() ? std::string() : " in " + ctx.field; }

// The out array needs room for maxCount floats. Elements the JSON leaves out keep the caller's
// values, so callers that allow a shorter array preset their defaults. On failure some elements
// may already be overwritten.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool ReadVector2(const Json& j, Vector2& v) {
  float f[2];
  if (!ReadFloats(j, f, 2, 2)) return false;
  v = {f[0], f[1]};
  return true;
}

// Two numbers are enough: [4, 5] reads as (4, 5, 0).
bool ReadVector3(const Json& j, Vector3& v) {
  float f[3] = {0, 0, 0};
  if (!ReadFloats(j, f, 2, 3)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

// In a template the path starts below the root, so "Panel/Title" is a grandchild of the root and
// the root's own name does not appear. In a scene the first part names a root: "Canvas/Panel"
// looks for "Panel" under the root "Canvas".
SceneObject* ResolvePath(BuildContext& ctx, const std::string& path) {
  if (ctx.roots.empty()) return nullptr;
  if (!ctx.scene) return path.empty() ? ctx.roots[0] : ctx.roots[0]->Find(path);
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (SceneObject* r : ctx.roots)
    if (r->Name() == first) {
      if (slash == std::string::npos) return r;
      // Roots may share a name, so a path missing under this one is still tried under the next
      // root with that name.
      if (SceneObject* f = r->Find(path.substr(slash + 1))) return f;
    }
  return nullptr;
}

// Returns the first match in component order, where a class derived from typeName also counts.
// Components whose class is not registered are passed over.
Component* FindComponentOfType(SceneObject& o, const std::string& typeName) {
  auto& reg = ComponentRegistry::Instance();
  for (int i = 0; i < o.ComponentCount(); ++i) {
    Component* c = o.ComponentAt(i);
    const ClassInfo* info = reg.FindByType(typeid(*c));
    if (info && reg.IsA(*info, typeName)) return c;
  }
  return nullptr;
}

// Converts a JSON value to a field value of the given type; false (with *why) on a wrong type.
bool Convert(const Json& j, const FieldType& t, BuildContext& ctx, FieldValue& out, std::string& why) {
  // The comma form used below assigns the reason and then returns false. A false result makes
  // ApplyFields keep the field's default, whereas an unresolved ref or asset is only a warning: it
  // returns true and the field is set to null.
  auto& reg = ComponentRegistry::Instance();
  switch (t.kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) return why = "expected true or false", false;
      out = j.get<bool>();
      return true;
    case FieldKind::Int:
      // The JSON library stores 3.0 as a float, so an integer field refuses it; a Float or Double
      // field takes 3 as well as 3.0.
      if (!j.is_number_integer()) return why = "expected an integer", false;
      out = j.get<int64_t>();
      return true;
    case FieldKind::Float:
    case FieldKind::Double:
      if (!j.is_number()) return why = "expected a number", false;
      out = j.get<double>();
      return true;
    case FieldKind::String:
      if (!j.is_string()) return why = "expected a string", false;
      out = j.get<std::string>();
      return true;
    case FieldKind::Vector2: {
      Vector2 v;
      if (!ReadVector2(j, v)) return why = "expected [x, y]", false;
      out = v;
      return true;
    }
    case FieldKind::Vector3: {
      Vector3 v;
      if (!ReadVector3(j, v)) return why = "expected [x, y, z]", false;
      out = v;
      return true;
    }
    case FieldKind::Vector4: {
      float f[4];
      if (!ReadFloats(j, f, 4, 4)) return why = "expected [x, y, z, w]", false;
      out = Vector4{f[0], f[1], f[2], f[3]};
      return true;
    }
    case FieldKind::Quaternion: {
      Vector3 e;
      if (!ReadVector3(j, e)) return why = "expected Euler degrees [x, y, z]", false;
      out = Quaternion::Euler(e);
      return true;
    }
    case FieldKind::Color: {
      // Alpha stays 1 when only three numbers are given: [1, 0, 0] is opaque red.
      float f[4] = {1, 1, 1, 1};
      if (!ReadFloats(j, f, 3, 4)) return why = "expected [r, g, b, a]", false;
      out = Color{f[0], f[1], f[2], f[3]};
      return true;
    }
    case FieldKind::Rect: {
      float f[4];
      if (!ReadFloats(j, f, 4, 4)) return why = "expected [x, y, width, height]", false;
      out = Rect{f[0], f[1], f[2], f[3]};
      return true;
    }
    case FieldKind::Enum: {
      // A number is passed on as it is; only names are looked up among the registered members.
      if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return true;
      }
      if (j.is_string()) {
        if (auto* members = reg.EnumMembers(t.cppType))
          for (auto& [name, value] : *members)
            if (name == j.get<std::string>()) {
              out = value;
              return true;
            }
        return why = "unknown member \"" + j.get<std::string>() + "\"", false;
      }
      return why = "expected a member name or number", false;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      if (j.is_null()) {
        // An explicit null gives an empty FieldValue, while a path that does not resolve gives a
        // typed null Ref further down.
        out = FieldValue();
        return true;
      }
      if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return why = "expected {\"ref\": path}", false;
      std::string path = j["ref"].get<std::string>();
      SceneObject* target = ResolvePath(ctx, path);
      if (!target) {
        Log::Warning(ctx.what + ": unresolved ref \"" + path + "\"" + InField(ctx));
        out = t.kind == FieldKind::ObjectRef ? FieldValue(Ref<SceneObject>()) : FieldValue(Ref<Component>());
        return true;
      }
      if (t.kind == FieldKind::ObjectRef && !j.contains("component")) {
        out = Ref<SceneObject>(target);
        return true;
      }
      // A "component" string decides the type to look for; otherwise the field's declared class
      // does. For example, {"ref": "Panel/Title"} in a component field finds the first component
      // on Title that is of the field's class or derives from it.
      std::string typeName;
      if (j.contains("component") && j["component"].is_string()) {
        typeName = j["component"].get<std::string>();
      } else if (const ClassInfo* info = reg.FindByType(t.cppType)) {
        typeName = info->name;
      }
      Component* c = typeName.empty() ? nullptr : FindComponentOfType(*target, typeName);
      if (!c) {
        Log::Warning(ctx.what + ": unresolved ref \"" + path + "\" (no " + typeName + ")" + InField(ctx));
        out = Ref<Component>();
        return true;
      }
      if (t.kind == FieldKind::ObjectRef)
        out = Ref<SceneObject>(target);
      else
        out = Ref<Component>(c);
      return true;
    }
    case FieldKind::AssetRef: {
      if (j.is_null()) {
        out = FieldValue();
        return true;
      }
      if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string() || !j.contains("kind") ||
          !j["kind"].is_string())
        return why = "expected {\"asset\": name, \"kind\": kind}", false;
      std::string name = j["asset"].get<std::string>();
      auto kind = AssetKindFromName(j["kind"].get<std::string>());
      if (!kind) return why = "unknown asset kind \"" + j["kind"].get<std::string>() + "\"", false;
      std::shared_ptr<Asset> asset;
      // The same store first, then the built-in resources.
      if (auto src = ctx.source.lock()) asset = src->LoadAsset(name, *kind);
      if (!asset) asset = Resources::Load(name, *kind);
      if (!asset) Log::Warning(ctx.what + ": unresolved asset \"" + name + "\" of kind " + j["kind"].get<std::string>());
      out = asset;
      return true;
    }
    case FieldKind::Array: {
      if (!j.is_array() || !t.element) return why = "expected an array", false;
      FieldArray arr;
      for (const auto& e : j) {
        FieldValue v;
        // One bad element rejects the whole array, and the reasons nest: [1, "x"] for an array of
        // integers fails with "element: expected an integer".
        if (!Convert(e, *t.element, ctx, v, why)) return why = "element: " + why, false;
        arr.push_back(std::move(v));
      }
      out = std::move(arr);
      return true;
    }
    case FieldKind::Record: {
      const RecordInfo* info = reg.FindRecord(t.cppType);
      if (!j.is_object() || !info) return why = "expected an object", false;
      // Keys that are absent from the JSON are not added to the record. An unknown key is skipped
      // with a warning, but a known key with a bad value rejects the whole record.
      FieldRecord rec;
      for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* fi = nullptr;
        for (auto& f : info->fields)
          if (f.name == it.key()) fi = &f;
        if (!fi) {
          Log::Warning(ctx.what + ": unknown field \"" + it.key() + "\" of record " + info->name + " ignored");
          continue;
        }
        FieldValue v;
        if (!Convert(it.value(), fi->type, ctx, v, why)) return why = it.key() + ": " + why, false;
        rec.emplace_back(it.key(), std::move(v));
      }
      out = std::move(rec);
      return true;
    }
  }
  return why = "unsupported field type", false;
}

// Changes only what the JSON mentions, so it can run a second time on a placed template's root: an
// entry that gives just "position" keeps the template's rotation and scale.
void ReadTransform(const Json& j, SceneObject& o, const std::string& what) {
  Transform& t = o.GetTransform();
  if (!j.is_object()) {
    Log::Warning(what + ": \"transform\" of " + o.Name() + " is not an object");
    return;
  }
  Vector3 v;
  if (j.contains("rect")) {
    const Json& r = j["rect"];
    // The mere presence of "rect" makes this a UI rect, and it must become one before the anchors,
    // pivot and size are set.
    t.SetUiRect();
    Vector2 w;
    if (r.is_object()) {
      if (r.contains("anchorMin") && ReadVector2(r["anchorMin"], w)) t.SetAnchorMin(w);
      if (r.contains("anchorMax") && ReadVector2(r["anchorMax"], w)) t.SetAnchorMax(w);
      if (r.contains("pivot") && ReadVector2(r["pivot"], w)) t.SetPivot(w);
      if (r.contains("anchoredPosition") && ReadVector2(r["anchoredPosition"], w)) t.SetAnchoredPosition(w);
      if (r.contains("sizeDelta") && ReadVector2(r["sizeDelta"], w)) t.SetSizeDelta(w);
    } else {
      Log::Warning(what + ": \"rect\" of " + o.Name() + " is not an object");
    }
    // With a rect, x and y of "position" are the anchored position's view; only z is kept.
    if (j.contains("position") && ReadVector3(j["position"], v)) {
      Vector3 lp = t.LocalPosition();
      t.SetLocalPosition({lp.x, lp.y, v.z});
    }
  } else if (j.contains("position")) {
    if (ReadVector3(j["position"], v))
      t.SetLocalPosition(v);
    else
      Log::Warning(what + ": bad \"position\" on " + o.Name());
  }
  if (j.contains("rotation")) {
    if (ReadVector3(j["rotation"], v))
      t.SetLocalEulerAngles(v);
    else
      Log::Warning(what + ": bad \"rotation\" on " + o.Name());
  }
  if (j.contains("scale")) {
    if (ReadVector3(j["scale"], v))
      t.SetLocalScale(v);
    else
      Log::Warning(what + ": bad \"scale\" on " + o.Name());
  }
}

const Json& EmptyArray() {
  static const Json empty = Json::array();
  return empty;
}

// Declared ahead because BuildNode and BuildTemplateReference call each other.
std::unique_ptr<SceneObject> BuildNode(const Json& j, BuildContext& ctx, const std::string& parentPath);
void ApplyFields(BuildContext& ctx);

// The overrides a template entry may carry on the placed copy's root.
void ApplyPlacement(const Json& j, SceneObject& obj, const std::string& what, const std::string& path) {
  // Absent keys leave the template's own values in place. The contains checks are also needed
  // because operator[] on a const Json requires the key to exist.
  if (j.contains("name") && j["name"].is_string()) obj.SetName(j["name"].get<std::string>());
  if (j.contains("active")) {
    if (j["active"].is_boolean())
      WorldAccess::SetActiveSelf(obj, j["active"].get<bool>());
    else
      Log::Warning(what + ": \"active\" of " + path + " is not true or false");
  }
  if (j.contains("transform")) ReadTransform(j["transform"], obj, what);
}

// {"template": "<name>", "name", "active", "transform"}: a copy of that template, looked up as assets
// are (the file's own bundle first, then the built-in resources), built with its own references.
std::unique_ptr<SceneObject> BuildTemplateReference(const Json& j, BuildContext& ctx, const std::string& parentPath) {
  // The caller has already checked that "template" is a string. The shown name falls back to the
  // template's name and serves for log paths and for the placeholder.
  const std::string ref = j["template"].get<std::string>();
  const std::string shown = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : ref;
  const std::string path = parentPath.empty() ? shown : parentPath + "/" + shown;
  for (const char* key : {"components", "children", "tag"})
    if (j.contains(key)) Log::Warning(ctx.what + ": \"" + key + "\" of the template entry " + path + " ignored");
  // Standing in for a template that cannot be built, the empty object keeps the entry's name,
  // active flag and transform, so the siblings keep their order and a ref to the entry itself
  // still resolves.
  auto placeholder = [&] {
    auto obj = WorldAccess::NewObject(shown);
    ApplyPlacement(j, *obj, ctx.what, path);
    return obj;
  };
  // Stops endless recursion. If A places B and B places A, expanding is [A, B] when the inner A is
  // reached, and the placeholder ends the chain. Placing one template twice side by side is fine,
  // because each placement extends its own copy of the list.
  if (std::find(ctx.expanding.begin(), ctx.expanding.end(), ref) != ctx.expanding.end()) {
    Log::Error(ctx.what + ": template \"" + ref + "\" at " + path + " contains itself; an empty object stands in");
    return placeholder();
  }
  std::shared_ptr<TemplateAsset> asset;
  if (auto own = ctx.source.lock()) asset = std::dynamic_pointer_cast<TemplateAsset>(own->LoadAsset(ref, AssetKind::Template));
  if (!asset)
    if (auto builtin = Resources::Builtin())
      asset = std::dynamic_pointer_cast<TemplateAsset>(builtin->LoadAsset(ref, AssetKind::Template));
  if (!asset) {
    Log::Error(ctx.what + ": unknown template \"" + ref + "\" at " + path + "; an empty object stands in");
    return placeholder();
  }
  // A separate context makes the template's refs start at its own root and its assets come from
  // its own store first. The surrounding file can still refer into the copy, since its fields are
  // applied after the copy has been attached.
  BuildContext inner;
  inner.what = ctx.what + " > template \"" + ref + "\"";
  inner.source = asset->Source();
  inner.expanding = ctx.expanding;
  inner.expanding.push_back(ref);
  auto root = BuildNode(asset->Tree(), inner, "");
  // Must come between the two passes: without a root, every ref inside the template would be
  // unresolved. The local asset pointer keeps the JSON behind inner.pending alive meanwhile.
  inner.roots.push_back(root.get());
  ApplyFields(inner);
  if (root->Name().empty()) root->SetName(ref);
  // Applied last so that the entry wins over the template. Renaming the root cannot break the
  // template's refs, which have been resolved by now and do not contain the root's name.
  ApplyPlacement(j, *root, ctx.what, path);
  return root;
}

// Returns a detached object that the caller owns and attaches. Components and children keep their
// JSON order; field values are not set yet, only queued in ctx.pending. The path serves log lines
// and plays no part in resolving refs.
std::unique_ptr<SceneObject> BuildNode(const Json& j, BuildContext& ctx, const std::string& parentPath) {
  if (j.contains("template") && j["template"].is_string()) return BuildTemplateReference(j, ctx, parentPath);
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : std::string();
  auto obj = WorldAccess::NewObject(name);
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  if (j.contains("active")) {
    if (j["active"].is_boolean())
      WorldAccess::SetActiveSelf(*obj, j["active"].get<bool>());
    else
      Log::Warning(ctx.what + ": \"active\" of " + path + " is not true or false");
  }
  if (j.contains("tag") && j["tag"].is_string()) obj->SetTag(j["tag"].get<std::string>());
  if (j.contains("transform")) ReadTransform(j["transform"], *obj, ctx.what);

  auto& reg = ComponentRegistry::Instance();
  if (j.contains("components")) {
    const Json& comps = j["components"];
    if (!comps.is_array()) Log::Warning(ctx.what + ": \"components\" of " + path + " is not an array");
    for (const Json& cj : comps.is_array() ? comps : EmptyArray()) {
      std::string type = cj.is_object() && cj.contains("type") && cj["type"].is_string() ? cj["type"].get<std::string>() : "";
      // This entry stands for a property of the transform, not for a component, so no component is
      // created for it.
      if (type == "UiRect") {
        obj->GetTransform().SetUiRect();
        continue;
      }
      const ClassInfo* info = reg.Find(type);
      // A registered type without a factory cannot be created, so it is skipped just like an
      // unknown one.
      if (!info || !info->factory) {
        Log::Warning(ctx.what + ": unknown component type \"" + type + "\" on " + path + " skipped");
        continue;
      }
      std::unique_ptr<Component> c = info->factory();
      if (cj.contains("enabled") && cj["enabled"].is_boolean()) WorldAccess::SetEnabledRaw(*c, cj["enabled"].get<bool>());
      // Taken before the move, which leaves c null; the object owns the component from then on.
      Component* raw = c.get();
      WorldAccess::AppendComponent(*obj, std::move(c));
      // Converting the values here would be too early, as a ref may name an object or component
      // that comes later in the file.
      if (cj.contains("fields")) ctx.pending.push_back({raw, info, &cj["fields"], path});
    }
  }
  if (j.contains("children")) {
    const Json& kids = j["children"];
    if (!kids.is_array()) Log::Warning(ctx.what + ": \"children\" of " + path + " is not an array");
    for (const Json& kj : kids.is_array() ? kids : EmptyArray()) {
      if (!kj.is_object()) {
        Log::Warning(ctx.what + ": a child of " + path + " is not an object");
        continue;
      }
      // The child comes back with its whole subtree already attached, while its fields wait in the
      // same ctx.pending as its parent's.
      auto child = BuildNode(kj, ctx, path);
      SceneObject* raw = child.get();
      WorldAccess::AttachChild(*raw, obj.get(), std::move(child), false);
    }
  }
  return obj;
}

// Runs once per context, after roots has been filled. Components are handled in build order, a
// parent's before its children's. The load checks wait for a second loop, which calls the check of
// the component's class and then those of its registered base classes.
void ApplyFields(BuildContext& ctx) {
  auto& reg = ComponentRegistry::Instance();
  for (auto& p : ctx.pending) {
    if (!p.fields->is_object()) {
      Log::Warning(ctx.what + ": \"fields\" of " + p.info->name + " on " + p.path + " is not an object");
      continue;
    }
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      // The key is looked up for the component's class; an unknown one costs only that entry, and
      // the other fields are still set.
      const FieldInfo* f = reg.FindField(*p.info, it.key());
      if (!f) {
        Log::Warning(ctx.what + ": unknown field \"" + it.key() + "\" of " + p.info->name + " on " + p.path + " ignored");
        continue;
      }
      FieldValue v;
      std::string why;
      // Lets Convert name the field in its warnings about refs, however deeply arrays and records
      // nest.
      ctx.field = "field \"" + it.key() + "\" of " + p.info->name + " on " + p.path;
      // The setter runs only after a successful conversion. A failed conversion fills why; if why
      // is empty, it was the setter that refused, and the message says "value does not fit".
      if (!Convert(it.value(), f->type, ctx, v, why) || !f->set(static_cast<void*>(p.component), v)) {
        Log::Warning(ctx.what + ": field \"" + it.key() + "\" of " + p.info->name + " on " + p.path +
                     " has the wrong type (" + (why.empty() ? "value does not fit" : why) + "); default kept");
      }
      ctx.field.clear();
    }
  }
  // The checks see the whole tree with every field set.
  for (auto& p : ctx.pending)
    for (const ClassInfo* c = p.info; c; c = reg.Base(*c))
      if (c->checkLoaded) c->checkLoaded(*p.component, ctx.what + ": " + p.path);
}

// Each failure is logged and, when error is not null, copied there as well. The parser reports
// syntax errors by throwing; catching that here means callers only have to test for nullopt.
std::optional<Json> ParseObject(std::string_view text, const std::string& what, std::string* error) {
  Json j;
  try {
    j = Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    std::string msg = what + ": JSON syntax error (" + e.what() + ")";
    if (error) *error = msg;
    Log::Error(msg);
    return std::nullopt;
  }
  if (!j.is_object()) {
    std::string msg = what + ": not a JSON object";
    if (error) *error = msg;
    Log::Error(msg);
    return std::nullopt;
  }
  return j;
}

}  // namespace

namespace {

// Builds a tree that is not part of the world, owned by the caller. The steps depend on their
// order: objects first, then the root for resolving refs, then fields, then the activity flags.
std::unique_ptr<SceneObject> BuildTree(const Json& tree, const std::weak_ptr<AssetSource>& source,
                                       const std::string& what, const std::string& templateName) {
  BuildContext ctx;
  ctx.what = what;
  ctx.source = source;
  // Seeding the list with the template's own name catches direct self-nesting at the first inner
  // entry instead of one level further down.
  if (!templateName.empty()) ctx.expanding.push_back(templateName);
  auto root = BuildNode(tree, ctx, "");
  ctx.roots.push_back(root.get());
  ApplyFields(ctx);
  WorldAccess::RefreshActivity(*root, root->ActiveInHierarchy());  // flags only: not in the world
  return root;
}

}  // namespace

// No template name is passed, so tracking of nested templates begins with the first template entry
// found in the tree.
std::unique_ptr<SceneObject> BuildTemplateTree(const Json& tree, const std::weak_ptr<AssetSource>& source,
                                               const std::string& what) {
  return BuildTree(tree, source, what, {});
}

// ---------------------------------------------------------------------------------------------

TemplateAsset::TemplateAsset(std::string n, Json tree, std::weak_ptr<AssetSource> source)
    : tree_(std::move(tree)), source_(std::move(source)) {
  name = std::move(n);
}

TemplateAsset::~TemplateAsset() = default;

std::shared_ptr<TemplateAsset> TemplateAsset::Parse(std::string n, std::string_view text,
                                                    std::weak_ptr<AssetSource> source, std::string* error) {
  // Only the JSON is checked here. Unknown components, fields and refs are reported when Root
  // first builds the tree.
  auto j = ParseObject(text, "template \"" + n + "\"", error);
  if (!j) return nullptr;
  return std::make_shared<TemplateAsset>(std::move(n), std::move(*j), std::move(source));
}

// Builds on first use and keeps ownership; later calls return the same tree, so changing it would
// change every copy cloned afterwards.
SceneObject* TemplateAsset::Root() {
  if (!built_) {
    // Set before the build, so a call arriving during it gets null instead of starting a second
    // build.
    built_ = true;
    root_ = BuildTree(tree_, source_, "template \"" + name + "\"", name);
    // A nameless root takes the asset's name, so a copy of template "Door" is called
    // "Door(Clone)".
    if (root_ && root_->Name().empty()) root_->SetName(name);
  }
  return root_.get();
}

SceneAsset::SceneAsset(std::string n, Json scene, std::weak_ptr<AssetSource> source)
    : scene_(std::move(scene)), source_(std::move(source)) {
  name = std::move(n);
}

std::shared_ptr<SceneAsset> SceneAsset::Parse(std::string n, std::string_view text, std::weak_ptr<AssetSource> source,
                                              std::string* error) {
  std::string what = "scene \"" + n + "\"";
  auto j = ParseObject(text, what, error);
  if (!j) return nullptr;
  // An empty "roots" array is accepted and gives a scene without objects.
  if (!j->contains("roots") || !(*j)["roots"].is_array()) {
    std::string msg = what + ": \"roots\" is missing or not an array";
    if (error) *error = msg;
    Log::Error(msg);
    return nullptr;
  }
  return std::make_shared<SceneAsset>(std::move(n), std::move(*j), std::move(source));
}

// Nothing is cached: two loads of the same scene share no objects, and the caller owns the roots
// it gets.
std::vector<std::unique_ptr<SceneObject>> SceneAsset::Build() const {
  BuildContext ctx;
  ctx.what = "scene \"" + name + "\"";
  ctx.source = source_;
  ctx.scene = true;
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (scene_.contains("roots") && scene_["roots"].is_array())
    for (const Json& r : scene_["roots"]) {
      if (!r.is_object()) {
        Log::Warning(ctx.what + ": a root is not an object");
        continue;
      }
      roots.push_back(BuildNode(r, ctx, ""));
      // Growing the vector moves the owning pointers but not the objects, so the raw pointers stay
      // valid.
      ctx.roots.push_back(roots.back().get());
    }
  // Waits until all roots are built, so a field in the first root can refer to an object in the
  // last. Activity is not refreshed here; SceneRequests::Activate does that once the roots are in
  // the world.
  ApplyFields(ctx);
  return roots;
}

// The first clone triggers the build of the template's tree, and later ones copy that same tree.
SceneObject* Clone(TemplateAsset& source, SceneObject* parent, Placement placement) {
  SceneObject* root = source.Root();
  if (!root) return nullptr;
  return Clone(*root, parent, placement);
}

// Accepts a null pointer, such as the result of a failed Parse, by logging an error and returning
// null.
SceneObject* Clone(const std::shared_ptr<TemplateAsset>& source, SceneObject* parent, Placement placement) {
  if (!source) {
    Log::Error("Clone: no template");
    return nullptr;
  }
  return Clone(*source, parent, placement);
}

}  // namespace engine

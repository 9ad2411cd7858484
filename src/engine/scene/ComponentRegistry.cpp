/*
 * Keeps the table of component types and answers every by-name or by-type lookup on it. AddClass
 * stores one ClassInfo and indexes it by name and by C++ type; the builders in the header then
 * fill in its fields and operations. Inherited members are not copied into derived entries: the
 * lookups climb from a class to its base by name, so a base may be registered after its derived
 * classes. Create, GetField and SetField combine these lookups with the stored factory, getter and
 * setter.
 */
#include "engine/scene/ComponentRegistry.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  // The registry is never deleted, so code that runs during static destruction can still use it.
  static ComponentRegistry* registry = new ComponentRegistry();
  return *registry;
}

ComponentRegistry::ComponentRegistry() {
  // The empty base name ends the chain. The default "Component" would make this class its own
  // base, and each loop over Base would run forever.
  Register<Component>("Component", "")
      .Property<bool>("enabled", [](const Component& c) { return c.Enabled(); },
                      [](Component& c, bool v) { c.SetEnabled(v); });
  Register<Behaviour>("Behaviour", "Component");
}

ClassInfo& ComponentRegistry::AddClass(std::string name, std::string baseName, std::type_index type) {
  // Both keys are checked before anything is stored, so a throw leaves the registry as it was.
  if (byName_.count(name) || byType_.count(type)) {
    std::string msg = "component type \"" + name + "\" is registered twice";
    Log::Error(msg);
    throw std::logic_error(msg);
  }
  auto info = std::make_unique<ClassInfo>();
  info->name = std::move(name);
  info->baseName = std::move(baseName);
  info->type = type;
  // Moving the unique_ptr does not move the ClassInfo, so this pointer stays valid as classes_
  // grows.
  ClassInfo* raw = info.get();
  classes_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_.emplace(type, raw);
  ++RegistryGeneration();
  return *raw;
}

const ClassInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* ComponentRegistry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const ClassInfo* ComponentRegistry::Base(const ClassInfo& info) const {
  return info.baseName.empty() ? nullptr : Find(info.baseName);
}

const RecordInfo* ComponentRegistry::FindRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.get();
}

const FieldInfo* ComponentRegistry::FindField(const ClassInfo& info, std::string_view field) const {
  // The walk starts at the class itself, so a field redeclared in a derived class hides the base
  // one.
  for (const ClassInfo* c = &info; c; c = Base(*c))
    for (const auto& f : c->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* ComponentRegistry::FindOperation(const ClassInfo& info, std::string_view op) const {
  for (const ClassInfo* c = &info; c; c = Base(*c))
    for (const auto& o : c->operations)
      if (o.name == op) return &o;
  return nullptr;
}

const std::vector<const FieldInfo*>& ComponentRegistry::AllFields(const ClassInfo& info) const {
  // Field pointers are reused only while no registration has happened since, because a new field
  // may move the older ones in memory.
  if (info.chainGeneration == RegistryGeneration()) return info.chainFields;
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = &info; c; c = Base(*c)) chain.push_back(c);
  info.chainFields.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) info.chainFields.push_back(&f);
  info.chainGeneration = RegistryGeneration();
  return info.chainFields;
}

bool ComponentRegistry::IsA(const ClassInfo& info, std::string_view baseName) const {
  for (const ClassInfo* c = &info; c; c = Base(*c))
    if (c->name == baseName) return true;
  return false;
}

const std::vector<std::pair<std::string, int64_t>>* ComponentRegistry::EnumMembers(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const ClassInfo* info = Find(name);
  if (!info || !info->factory) return nullptr;
  return info->factory();
}

std::optional<FieldValue> ComponentRegistry::GetField(const Component& c, std::string_view field) const {
  // typeid gives the exact dynamic type. An object of an unregistered subclass finds nothing, even
  // when its base is registered.
  const ClassInfo* info = FindByType(typeid(c));
  const FieldInfo* f = info ? FindField(*info, field) : nullptr;
  if (!f) return std::nullopt;
  return f->get(static_cast<const void*>(&c));
}

bool ComponentRegistry::SetField(Component& c, std::string_view field, const FieldValue& value) const {
  const ClassInfo* info = FindByType(typeid(c));
  const FieldInfo* f = info ? FindField(*info, field) : nullptr;
  return f && f->set(static_cast<void*>(&c), value);
}

}  // namespace engine

/*
 * Runs the immediate-mode pass and records the controls each component calls. RunPass activates
 * the queued presses, then points the shared current list at one component's record while its
 * handler runs; the control functions append there, and Button also looks up its caption among the
 * active presses. Controls and Describe read the records of the last finished pass.
 */
#include "engine/ui/Gui.h"

#include <map>
#include <set>

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TreeDump.h"

namespace engine {

namespace {

// Presses wait in pending and count while in active. A null current means no handler is running,
// and control calls then record nothing. The transparent std::less<> lets a string_view be looked
// up directly.
struct GuiState {
  std::set<std::string, std::less<>> pending;
  std::set<std::string, std::less<>> active;
  std::map<uint64_t, std::vector<std::string>> controls;
  std::vector<std::string>* current = nullptr;
};

GuiState& S() {
  static GuiState s;
  return s;
}

// Never destroyed: handlers held by static caches (template roots) unregister during exit.
std::vector<GuiHandler*>& Handlers() {
  static auto* all = new std::vector<GuiHandler*>;
  return *all;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  // Line breaks are escaped so that a control stays on one line of the dump.
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

}  // namespace

GuiHandler::GuiHandler() { Handlers().push_back(this); }
GuiHandler::~GuiHandler() { std::erase(Handlers(), this); }

std::string GuiBehaviour::Describe() const { return Gui::Describe(*this); }

Vector2 Gui::BeginScroll(Vector2 position, Rect) {
  if (auto* c = S().current) c->push_back("scroll(" + TreeDump::Number(position.x) + "," + TreeDump::Number(position.y) + ")");
  return position;
}

void Gui::EndScroll() {
  if (auto* c = S().current) c->push_back("end");
}

bool Gui::Button(std::string_view caption) {
  auto* c = S().current;
  if (!c) return false;
  c->push_back("button " + Quote(caption));
  // The press is not used up here, so every button with this caption reports it during the pass.
  return S().active.count(caption) > 0;
}

void Gui::Label(std::string_view text, const GuiStyle&) {
  if (auto* c = S().current) c->push_back("label " + Quote(text));
}

void Gui::QueuePress(std::string caption) { S().pending.insert(std::move(caption)); }

std::vector<std::string> Gui::Controls(const Component& component) {
  auto it = S().controls.find(component.Id());
  return it == S().controls.end() ? std::vector<std::string>{} : it->second;
}

std::string Gui::Describe(const Component& component) {
  std::string out;
  for (const auto& c : Controls(component)) out += (out.empty() ? "" : " ") + c;
  return out;
}

void Gui::RunPass() {
  GuiState& s = S();
  // Taken over before the handlers run, so a press queued during this pass waits for the next one.
  s.active = std::move(s.pending);
  s.pending.clear();
  // Collected as refs first, because a handler may create or destroy others and so change the
  // registry during the loop.
  std::vector<Ref<Component>> targets;
  for (GuiHandler* h : Handlers()) {
    auto* c = dynamic_cast<Component*>(h);
    if (c && c->IsActiveAndEnabled() && c->Object().InWorld()) targets.emplace_back(c);
  }
  std::map<uint64_t, std::vector<std::string>> recorded;
  for (auto& ref : targets) {
    Component* c = ref.Get();
    // An earlier handler may have destroyed or disabled this one since it was collected.
    if (!c || !c->IsActiveAndEnabled()) continue;
    auto& list = recorded[c->Id()];
    s.current = &list;
    Runtime::Invoke(c, "OnGuiPass", [&] { dynamic_cast<GuiHandler*>(c)->OnGuiPass(); });
    s.current = nullptr;
  }
  s.controls = std::move(recorded);
  // A press that no button asked about is dropped, not carried over.
  s.active.clear();
}

// Clears presses and records; the handler registry is separate and stays.
void Gui::Reset() { S() = GuiState{}; }

}  // namespace engine

// InputFieldScaler2 for scripts: the line keeping and its comparison.
#include "core/InputFieldScaler2.h"
#include "core/bind/CoreBindings.h"
#include "scripting/Bindings.h"
#include "scripting/bind/EngineHandles.h"

namespace bingo {

void BindInputFieldScaler2(Bindings& b) {
  using S = InputFieldScaler2;
  // Unlike the two methods, editCodeIndex is bound straight to the member, so a script's write to
  // it passes through no code of this binder.
  b.Class<S, engine::Behaviour>("InputFieldScaler2")
      .Method("RefreshTablePostion", [](S& s, std::string str, float tableH, float scrollContentH) {
        s.RefreshTablePostion(str, tableH, scrollContentH);
      })
      .Method("isTheSame", [](S& s, std::vector<std::string> oldArr, std::vector<std::string> newArr) {
        // Both lists arrive as vectors owned by this lambda, so the comparison cannot change the
        // script's own lists.
        return s.isTheSame(oldArr, newArr);
      })
      .Property("editCodeIndex", &S::editCodeIndex);
}

}  // namespace bingo

// TA: the product analytics component and its login.
#include "network/TA.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

void BindTA(Bindings& b) { b.Class<TA, engine::Component>("TA").Static("Login", &TA::Login); }

}  // namespace bingo::bind

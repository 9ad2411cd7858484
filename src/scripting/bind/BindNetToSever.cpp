// NetToSever: the hall connection's busy overlay.
#include "network/NetToSever.h"
#include "scripting/bind/HallNetworkBinders.h"

namespace bingo::bind {

// Scripts read Instance to get the current component, then call the begin and end methods on it.
// The lambda reads NetToSever::Instance when it runs, not when it is bound.
void BindNetToSever(Bindings& b) {
  b.Class<NetToSever, engine::Component>("NetToSever")
      .StaticProperty("Instance", [] { return NetToSever::Instance; })
      .Method("BeginNetToSever", &NetToSever::BeginNetToSever)
      .Method("EndNetToSever", &NetToSever::EndNetToSever);
}

}  // namespace bingo::bind

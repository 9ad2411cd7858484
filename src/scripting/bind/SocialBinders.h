// The scripts' social network: MyFB and the access token its login passes on. AddSocialBinders
// registers them once.
#pragma once

#include "scripting/Bindings.h"

namespace bingo::bind {

void AddSocialBinders();

void BindMyFB(Bindings& b);

}  // namespace bingo::bind

// Binders of the UI widgets, one file each.
#pragma once

#include "scripting/Bindings.h"

namespace bingo {

void BindGraphic(Bindings& b);
void BindImage(Bindings& b);
void BindText(Bindings& b);
void BindButton(Bindings& b);
void BindToggle(Bindings& b);
void BindSlider(Bindings& b);
void BindInputField(Bindings& b);
void BindCanvasGroup(Bindings& b);
void BindTween(Bindings& b);

}  // namespace bingo

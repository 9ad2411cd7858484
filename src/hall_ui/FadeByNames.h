// The fade that the UI sequencer's alpha steps and the game animation queue share: the object and
// every object below it fade by the ending of their names, so a layout decides what fades by naming.
#pragma once

#include "engine/scene/SceneObject.h"

namespace bingo {

// A name ending in "Text" fades that object's text, one ending in "Image" or "Button" its image,
// each to alpha over time, linear on unscaled time. Objects below inactive ones are included; a
// missing object does nothing.
void FadeByNames(engine::SceneObject* obj, float alpha, float time);

}  // namespace bingo

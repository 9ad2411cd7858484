// The pack family's component types in the registry, and the reset of its statics between tests.
#pragma once

namespace bingo {

void RegisterPackComponents();
void ResetPacksForTests();

}  // namespace bingo

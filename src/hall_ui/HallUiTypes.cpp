#include "hall_ui/HallUiTypes.h"

#include "hall_ui/MidCanvasControl.h"
#include "hall_ui/TopUI.h"
#include "network/NetToSever.h"
#include "network/UIDisconnect.h"
#include "network/UiHooks.h"

namespace bingo {

void RegisterHallUiTypes() {
  NetToSever::Register();
  UIDisconnect::Register();
  MidCanvasControl::Register();
  TopUI::Register();
}

void ResetHallUiForTests() {
  MidCanvasControl::ResetForTests();
  TopUI::ResetForTests();
  NetToSever::ResetForTests();
  UiHooks::ResetForTests();
}

}  // namespace bingo

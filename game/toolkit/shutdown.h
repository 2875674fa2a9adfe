// The one end-of-program sequence that every way out uses, and the text cursor it puts back.
#pragma once

#include "game/layer.h"

ZORVADEK_LAYER(TOOLKIT);

[[noreturn]] void ShutDown();
void SetTextCursorVisible(bool visible);

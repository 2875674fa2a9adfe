// The interrupt-33h mouse driver and the far-call table its event handler is reached through.
#pragma once

#include <cstdint>

#include "game/platform/dos.h"
#include "host/host.h"

void MouseDriverInterrupt(Registers& regs);
// A mouse event pumped from the host: the driver tracks the buttons and calls the user handler.
void MouseDriverEvent(const host::Event& event);

// The routine behind a far address handed out by FarAddress, or null for an unknown address.
FarProc FarProcAt(uint32_t address);

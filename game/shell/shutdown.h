// The one end-of-program sequence that every way out uses.
#pragma once

[[noreturn]] void ShutDown();

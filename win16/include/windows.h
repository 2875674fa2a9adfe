// Everything the installer calls of Windows, in one include, as a Windows program has it.
#pragma once

#include "win16/include/ddeml.h"
#include "win16/include/dos_runtime.h"
#include "win16/include/gdi.h"
#include "win16/include/kernel.h"
#include "win16/include/lzexpand.h"
#include "win16/include/shellapi.h"
#include "win16/include/types.h"
#include "win16/include/user.h"

// Everything the installer calls of Windows, in one include, as a Windows program has it.
#pragma once

#include "win16/ddeml.h"
#include "win16/dos_runtime.h"
#include "win16/gdi.h"
#include "win16/kernel.h"
#include "win16/lzexpand.h"
#include "win16/shellapi.h"
#include "win16/types.h"
#include "win16/user.h"

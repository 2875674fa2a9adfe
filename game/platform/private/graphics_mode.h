// Whether the picture is in graphics mode, for the platform files that fall back to the
// text screen (a run-time error).
#pragma once

// True from a successful InitGraph until CloseGraph.
bool GraphicsScreenOpen();

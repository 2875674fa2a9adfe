// The mouse driver's arrow, as every backend draws it over the picture: X black outline, o white
// fill, . clear; the hotspot is the top left pixel.
#pragma once

namespace host {

constexpr int kPointerSize = 16;

constexpr const char* kPointerRows[kPointerSize] = {
    "X...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooooooX........",
    "XoooooooX.......", "XooooooooX......", "XoooooXXXXX.....", "XooXooX.........",
    "XoX.XooX........", "XX..XooX........", "X....XooX.......", ".....XXXX.......",
};

}  // namespace host

// Picture files (*.ima): one image each, in the four-plane layout.
#pragma once

#include <cstdint>
#include <string_view>

void LoadPicture(std::string_view name, void*& image, uint16_t& size, bool& ok);

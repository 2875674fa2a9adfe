// Which installed font file draws a face, found through fontconfig. Program code never includes
// this header.
#pragma once

#ifdef ZORVADEK_PROGRAM_CODE
#error "program code includes an internal header of win16: use win16/include/ instead"
#endif

#include <string>
#include <vector>

struct FontFileMatch {
  std::string file;  // empty when nothing matched; then `error` says why
  int index = 0;     // the face within the file (a collection holds several)
  std::string error;
};

// The file of the font fontconfig finds closest to the first of `families` it has, in the style
// asked for. A font of another family is taken only when `families` lists a generic name
// ("sans-serif", "serif", "monospace"): the machine's own choice for it.
FontFileMatch FindFontFile(const std::vector<std::string>& families, bool bold, bool italic);

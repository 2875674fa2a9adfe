// lzcompress IN [OUT]: compresses a file for an installation disk.
//
// Without OUT the compressed name is made from IN (FILE.EXE -> FILE.EX_). The letter that the
// trailing underscore of OUT stands for is stored, so that the installer can give the file its
// name back. Exit codes: 0 done, 1 the input could not be read or the output not written, 2 usage.
#include <cstdio>
#include <string>

#include "win16/lz/lz_compress.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: lzcompress IN [OUT]\n");
    return 2;
  }
  std::string in = argv[1];
  uint8_t letter = 0;
  std::string out = CompressedName(in, letter);
  if (argc == 3) {
    out = argv[2];
    size_t slash = in.find_last_of('/');
    std::string inName = slash == std::string::npos ? in : in.substr(slash + 1);
    letter = (!out.empty() && out.back() == '_' && !inName.empty())
                 ? static_cast<uint8_t>(inName.back())
                 : 0;
  }
  std::string error;
  if (!SzddCompressFile(in, out, letter, error)) {
    std::fprintf(stderr, "lzcompress: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

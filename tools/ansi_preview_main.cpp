// nvtally_ansi_preview FILE: shows an ANSI bulletin on this terminal as a caller would see it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "reports/ansi_preview.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nvtally_ansi_preview BULLETIN\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "nvtally_ansi_preview: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::cout << nv::AnsiPreview(bytes.str()) << std::flush;
  return std::cout ? 0 : 1;
}

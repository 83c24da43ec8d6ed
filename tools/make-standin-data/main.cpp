// make-standin-data DIR: writes DIR/Resource, a complete stand-in for the
// game's data: every picture, sound and music file the game reads.
#include <cstdio>

#include "catalogue.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-standin-data DIR\n");
    return 2;
  }
  if (!standin::WriteAll(argv[1])) return 1;
  return 0;
}

#include "app/ClientMain.h"

#include <cstdio>
#include <cstring>

namespace app {

int ClientMain(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("bingo-client 0.1.0\n");
      return 0;
    }
  }
  std::printf("usage: bingo-client [--help] [--version] [--settings FILE] [--check]\n");
  return 0;
}

}  // namespace app

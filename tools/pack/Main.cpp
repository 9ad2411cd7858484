#include <iostream>

#include "pack/Packer.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return pack::RunPackCommand(args, std::cout, std::cerr);
}

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "pack/Packer.h"

int main(int argc, char** argv) {
  // Archive time fields are local time: one zone for every machine keeps the packed bytes the same.
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  std::vector<std::string> args(argv + 1, argv + argc);
  return pack::RunPackCommand(args, std::cout, std::cerr);
}

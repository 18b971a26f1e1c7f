#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "orvane " << ORVANE_VERSION << "\n";
    return 0;
  }
  std::cerr << "usage: orvane --version\n";
  return 2;
}

#include <iostream>
#include <orvane/catalogue.hpp>
#include <orvane/error.hpp>
#include <orvane/version.hpp>

// Late binding, an error thrown across the library's edge, and the version header.
int main() {
  orvane::Variant text{std::string{"O'Neil"}};
  orvane::Variant* args[] = {&text};
  std::cout << orvane::create("Orvane.Helper")->invoke("returnSQLFriendlyString", args).toString();
  try {
    orvane::create("Orvane.NoSuchClass");
  } catch (const orvane::Error& e) {
    std::cout << " " << e.number << " " << ORVANE_VERSION << "\n";
  }
}

// The simulator's report lines: what it did on standard output, problems on standard error.
#pragma once

#include <iostream>
#include <string>

namespace catalogsim {

inline void say(const std::string& line) {
  std::cout << "catalog-sim: " << line << std::endl;
}

inline void warn(const std::string& line) {
  std::cerr << "catalog-sim: " << line << std::endl;
}

}  // namespace catalogsim

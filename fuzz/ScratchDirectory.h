// A temporary directory that lives as long as the fuzzing process and is emptied between inputs.
#pragma once

#include <string>

namespace zumi::fuzz {

class ScratchDirectory {
 public:
  ScratchDirectory();  // aborts when no temporary directory can be made
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // A fresh, empty subdirectory `name`; whatever it held before is removed first.
  std::string fresh(const std::string& name);

 private:
  std::string root_;
};

}  // namespace zumi::fuzz

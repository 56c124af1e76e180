// A main for the fuzz targets without libFuzzer: runs every file of the given directories, then a
// fixed number of deterministic mutations of them. A broken invariant aborts the program.
//   fuzz_<target> [--mutations N] [--seed S] DIRECTORY...
// Missing directories are allowed (a target may have no regressions yet); at least one input must
// be found. When an input aborts or crashes, its bytes are saved as "replay-crash" in the working
// directory, ready to go into fuzz/regressions/<target>/.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Mutations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The input being run, for the crash handler.
const std::string* current = nullptr;

// Saves the current input and lets the signal take its course; async-signal-safe calls only.
extern "C" void saveInput(int signal) {
  if (current != nullptr) {
    const int fd = ::open("replay-crash", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      std::size_t done = 0;
      while (done < current->size()) {
        const ssize_t written = ::write(fd, current->data() + done, current->size() - done);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
      }
      ::close(fd);
    }
  }
  ::raise(signal);  // SA_RESETHAND restored the default action
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void runOne(const std::string& input) {
  current = &input;
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  // On its own stack, so that a stack overflow is saved too.
  static std::vector<char> handlerStack(1 << 16);
  stack_t alternate{};
  alternate.ss_sp = handlerStack.data();
  alternate.ss_size = handlerStack.size();
  ::sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_handler = saveInput;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    ::sigaction(signal, &action, nullptr);
  std::size_t mutations = 2000;
  std::uint64_t seed = 20240601;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if ((argument == "--mutations" || argument == "--seed") && i + 1 < argc) {
      const auto number = std::strtoull(argv[++i], nullptr, 10);
      if (argument == "--mutations")
        mutations = number;
      else
        seed = number;
      continue;
    }
    for (const auto& file : filesIn(argv[i])) {
      std::fprintf(stderr, "replay %s\n", file.c_str());
      inputs.push_back(contentOf(file));
      runOne(inputs.back());
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs found\n");
    return 2;
  }
  std::mt19937_64 random(seed);
  for (std::size_t n = 0; n < mutations; ++n) {
    const std::string input = zumi::fuzz::mutate(inputs, random);
    runOne(input);
  }
  std::printf("replayed %zu files and %zu mutations\n", inputs.size(), mutations);
  return 0;
}

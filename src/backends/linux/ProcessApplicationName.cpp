// The application name a process runs under.
#include "backends/linux/ProcessApplicationName.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "backends/linux/BundleFinder.h"
#include "backends/linux/ProcEntry.h"

namespace zumi {

namespace {

// The largest product.json read; the real ones are a few tens of kilobytes.
constexpr std::streamsize kMaxProductBytes = 4 << 20;

// Reads one byte past the limit so that an oversized file shows itself: a count of 4194305 exceeds
// 4194304 and gives nothing, while a file of exactly the limit passes. An empty file gives empty
// text, not an absent result.
std::optional<std::string> readSmall(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(kMaxProductBytes) + 1, '\0');
  in.read(bytes.data(), kMaxProductBytes + 1);
  const std::streamsize count = in.gcount();
  if (count > kMaxProductBytes) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(count));
  return bytes;
}

}  // namespace

std::optional<std::string> applicationNameOfProduct(std::string_view productJson) {
  // With exceptions switched off, malformed text yields a discarded value, which the object check
  // below turns away.
  const nlohmann::json product = nlohmann::json::parse(productJson, nullptr, false);
  if (!product.is_object()) return std::nullopt;
  const auto found = product.find("applicationName");
  if (found == product.end() || !found->is_string()) return std::nullopt;
  std::string name = found->get<std::string>();
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> applicationNameOfProcess(int pid, Bundles& bundles,
                                                    const std::string& procRoot) {
  char buffer[PATH_MAX];
  const std::string link = procRoot + "/" + std::to_string(pid) + "/exe";
  const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
  // readlink neither terminates the text nor reports truncation, so a completely filled buffer may
  // hold a cut path and is refused.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
  const std::string executable =
      withoutDeletedMark(std::string(buffer, static_cast<std::size_t>(length)));
  // Climbs from the executable's own directory towards the root, which itself is not asked:
  // /opt/x/bin/tool tries /opt/x/bin, then /opt/x, then /opt.
  for (std::string directory = parentDirectory(executable); directory != "/";
       directory = parentDirectory(directory)) {
    if (!bundles.isBundle(directory)) continue;
    for (const char* product :
         {"/resources/app/product.json", "/Contents/Resources/app/product.json"}) {
      // A file that is missing, too large or without a usable name just leads on to the next
      // layout.
      if (const auto text = readSmall(directory + product)) {
        if (auto name = applicationNameOfProduct(*text)) return name;
      }
    }
    // The nearest bundle ends the climb even when it gave no name, so an enclosing bundle cannot
    // lend its own; the file name below is used instead.
    break;
  }
  const std::string fileName = executable.substr(executable.find_last_of('/') + 1);
  if (fileName.empty()) return std::nullopt;
  return fileName;
}

}  // namespace zumi

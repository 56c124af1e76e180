// Application bundles on disk: the ".app" layout (Contents/Info.plist naming the executable in
// Contents/MacOS) and VS Code's Linux install directory (resources/app/product.json naming it by
// "applicationName").
#include "backends/posix/PosixBundles.h"

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace zumi {

namespace {

bool isDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads the whole file with no size limit; an empty file gives empty text, which both callers then
// reject when they find no name in it.
std::optional<std::string> readSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Compares the last path component's extension without regard to case, after dropping trailing
// slashes: "/opt/Foo.APP//" becomes "Foo.APP", then "app", and matches.
bool hasAppExtension(const std::string& directory) {
  std::string name = directory;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  name = name.substr(name.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  // A leading dot marks a hidden name, not an extension, so a directory called just ".app" does
  // not count.
  if (dot == std::string::npos || dot == 0) return false;
  std::string extension = name.substr(dot + 1);
  // The cast to unsigned char matters because tolower is undefined for negative values, which
  // bytes above 127 can be.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "app";
}

std::string productFile(const std::string& directory) {
  return directory + "/resources/app/product.json";
}

// The value of CFBundleExecutable in an XML property list.
std::optional<std::string> plistExecutable(const std::string& plist) {
  // Built once, on first use. Only whitespace may stand between the key and its string, and an
  // empty string does not match.
  static const std::regex key(R"(<key>\s*CFBundleExecutable\s*</key>\s*<string>([^<]+)</string>)");
  std::smatch match;
  if (!std::regex_search(plist, match, key)) return std::nullopt;
  return match[1].str();
}

// A name that stays inside its directory.
bool isPlainName(const std::string& name) {
  // The name comes from a file in the bundle and is appended to a path, so "../other" or
  // "bin/tool" must not pass.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// An ".app" directory counts by its name alone, whatever it contains; any other directory needs a
// regular product.json. stat follows symbolic links, so a link to a bundle counts too.
bool PosixBundles::isBundle(const std::string& directory) {
  if (!isDirectory(directory)) return false;
  if (hasAppExtension(directory)) return true;
  struct stat info {};
  return ::stat(productFile(directory).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Builds the path from the name the bundle declares, without checking that a file exists there.
std::optional<std::string> PosixBundles::executable(const std::string& bundle) {
  if (!isBundle(bundle)) return std::nullopt;
  // The extension decides the layout: an ".app" directory without a usable Info.plist gives
  // nothing, even if it also holds a product.json.
  if (hasAppExtension(bundle)) {
    std::optional<std::string> plist = readSmallFile(bundle + "/Contents/Info.plist");
    if (!plist) return std::nullopt;
    std::optional<std::string> name = plistExecutable(*plist);
    if (!name || !isPlainName(*name)) return std::nullopt;
    return bundle + "/Contents/MacOS/" + *name;
  }
  std::optional<std::string> product = readSmallFile(productFile(bundle));
  if (!product) return std::nullopt;
  const nlohmann::json json = nlohmann::json::parse(*product, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  auto name = json.find("applicationName");
  if (name == json.end() || !name->is_string()) return std::nullopt;
  const std::string value = name->get<std::string>();
  if (!isPlainName(value)) return std::nullopt;
  return bundle + "/" + value;
}

std::string PosixBundles::ownVersion() {
  return ZUMI_VERSION;
}

}  // namespace zumi

// Points and rectangles as "{x, y}" and "{{x, y}, {w, h}}", numbers in shortest round-trip form.
#include "protocol/GeometryText.h"

#include <array>
#include <charconv>

namespace zumi {
namespace {

// The shortest text that reads back as the same double; whole numbers carry no ".0".
void appendNumber(std::string& out, double value) {
  std::array<char, 32> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc()) return;  // cannot happen: 32 characters hold any double
  out.append(buffer.data(), end);
}

void appendPair(std::string& out, double first, double second) {
  out += '{';
  appendNumber(out, first);
  out += ", ";
  appendNumber(out, second);
  out += '}';
}

}  // namespace

std::string stringFromPoint(const Point& point) {
  std::string text;
  appendPair(text, point.x, point.y);
  return text;
}

std::string stringFromRect(const Rect& rect) {
  std::string text = "{";
  appendPair(text, rect.x, rect.y);
  text += ", ";
  appendPair(text, rect.width, rect.height);
  text += '}';
  return text;
}

}  // namespace zumi

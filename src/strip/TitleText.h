// The plain text of a title: its text runs, with U+FFFC at each icon's one position.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Title.h"

namespace zumi {

std::string plainText(const Title& title);
// The title's length in UTF-16 units, the unit of icon positions.
std::size_t utf16Length(const Title& title);

}  // namespace zumi

// Text that must reach the screen exactly as it is: names, paths and error messages are never
// to be read as markup.
#pragma once

#include <QString>
#include <string>

namespace zumi {

// `text` for a tool tip: unchanged, unless Qt would take it for rich text, in which case it is
// escaped into rich text that shows it literally, line breaks kept.
QString toolTipText(const std::string& text);

// `text` escaped into rich text that shows it literally, for labels that always read markup.
QString literalRichText(const std::string& text);

}  // namespace zumi

// The text a run shows: its own, except for characters no installed font can draw that have a
// plain stand-in (the fullwidth plus of the create entry becomes "+").
#pragma once

#include <QFont>
#include <QString>
#include <string>

namespace zumi {

// Whether `font`, with Qt's font fallback, has a real glyph for `character`.
bool canDraw(char32_t character, const QFont& font);

// `text` as drawn and measured in `font`.
QString shownText(const std::string& text, const QFont& font);

}  // namespace zumi

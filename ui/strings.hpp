#pragma once
// The string table: the window's texts by numeric ID, Russian at 101..130 and
// English thirty places further on. Loaded once from the compiled-in resource.

#include <QString>

namespace ui {

constexpr int kEnglishOffset = 30;

// The text of table entry `id`; empty for an ID the table does not hold.
QString tableText(int id);

// The last `count` characters of a text (the labels drop the leading "&" this way).
inline QString lastCharacters(const QString& text, int count) { return text.right(count); }

}  // namespace ui

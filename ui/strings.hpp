#pragma once
// The string table: the window's texts by numeric ID, Russian at 101..130
// (core/text_ids.hpp names them) and English core::kEnglishOffset places
// further on. Loaded once from the compiled-in resource.

#include <QString>

namespace ui {

// The text of table entry `id`; empty for an ID the table does not hold.
QString tableText(int id);

}  // namespace ui

#pragma once
// The string table: the window's texts by ID (core/text_ids.hpp names them)
// in each language. Loaded once from the compiled-in resource.

#include <QString>

#include "core/choices.hpp"
#include "core/text_ids.hpp"

namespace ui {

// The text of an ID in a language; empty for an ID the table does not hold.
QString tableText(core::TextId id, core::Language language);

}  // namespace ui

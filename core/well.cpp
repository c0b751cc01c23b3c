/*
 * Resets cell colours and names together, so neither grid keeps stale entries.
 */
#include "core/well.hpp"

namespace core {

void Well::reset()
{
    for (auto& column : cellColour) column.fill(kEmpty);
    for (auto& column : cellName) column.fill(std::string{});
    // Must follow the fill, which also clears row 13.
    for (int column = 1; column <= kColumns; ++column) cellColour[column][kFloorRow] = kFloorMarker;
}

}  // namespace core

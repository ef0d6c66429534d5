// Lines of a list drawn on a grid of character cells: each character at its column's own place,
// so that the columns of every line stand one under another whatever widths the font engine gives
// the letters (GDI rounds each letter of an unhinted face to a width of its own, and a line's
// end then drifts from row to row). The item's text is what it was: selection, keys and screen
// readers see the same line.
#pragma once

class QAbstractItemView;

namespace nv {

// Gives the view the fixed font and draws its lines on the grid.
void UseFixedCells(QAbstractItemView& view);

}  // namespace nv

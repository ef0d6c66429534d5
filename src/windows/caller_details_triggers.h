// What opens the caller details from the main window's list: a double click on it, and every key
// that types a character while it has the focus (Enter, Escape, Backspace and Space among them).
// Keys that type nothing, the arrow keys for one, only move the selection.
#pragma once

class QListWidget;

namespace nv {

struct Program;
struct Viewer;

void ConnectCallerDetails(QListWidget& list, Program& program, Viewer& viewer);

}  // namespace nv

// The start-up step that finishes what a killed run left half done: the trimmer's rewrite of a
// log, or the editor's save. It runs at every start, batch runs too, before any log is read.
#pragma once

#include <string>

namespace nv {

// Finishes every rewrite whose journal lies in `log_path`. A log whose lock another process
// holds past the wait keeps its journal for the next start.
void FinishRewrites(const std::string& log_path);

}  // namespace nv

// The start-up step that finishes what a killed run left half done: the trimmer's rewrite of a
// log, or the editor's save. It runs at every start, batch runs too, before any log is read.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"

namespace nv {

// Finishes every rewrite whose journal lies in `log_path`. A log whose lock another process
// holds past the wait keeps its journal for the next start, and so does one whose journal is
// damaged or no longer fits its log. A journal's draft that a killed run left (its log was never
// touched) is removed. A file under a former journal's name that is no journal and holds bytes
// is moved aside, never over another file, and a line for the SysOp says where; an empty one is
// removed. Gives those lines.
std::vector<std::string> FinishRewrites(const std::string& log_path);

// Finishes the editor's save left half done beside `path`, which may lie outside LogPath, where
// no start looks: the editor's load of the file does it first.
void FinishSaveOf(const std::string& path);

// The same for the run's LogPath, as start-up takes it (StartUpSteps::FinishRewrites).
std::vector<std::string> FinishRewritesStep(Program& program);

}  // namespace nv

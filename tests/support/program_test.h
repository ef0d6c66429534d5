// A test of the program's logic: a fresh temporary directory that is both the program's
// directory and LogPath, a Program in it, and scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include "core/program.h"
#include "support/temp_dir.h"

namespace nvtest {

struct ProgramTest : ::testing::Test {
  TempDir dir;
  ScriptedMessages messages;
  nv::Program program;

  // The run's day, with the host's clock fixed to it.
  void StartOn(const host::Date& day) { PrepareProgram(program, dir.path, day, &messages); }
};

}  // namespace nvtest

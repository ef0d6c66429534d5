// Form3, the setup dialog: the seven settings in labelled boxes, Save and Quit Without Saving.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "core/program.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

namespace nv {

struct Form3 {
  std::unique_ptr<QDialog> window;
  QMenuBar* menu_bar = nullptr;
  QAction* SetupHelp = nullptr;  // "&Setup Help"
  QFrame* Line1 = nullptr;
  std::array<QLabel*, kSettingCount> Label{};
  std::array<QLineEdit*, kSettingCount> Text{};   // the settings in the order of NVTALLY.INI
  QPushButton* Command3D1 = nullptr;  // "&Save Configuration And Exit"
  QPushButton* Command3D2 = nullptr;  // "&Quit Without Saving"

  Program* program = nullptr;
  // Shown by start-up because NVTALLY.INI is missing: a configuration that cannot be written
  // may end the run.
  bool first_start = false;
  bool gave_up = false;  // the SysOp chose to quit because NVTALLY.INI cannot be written
  std::function<void()> enable_main_window;
};

// Builds the dialog and loads it: the boxes filled from the settings, the dialog centred. Not
// shown yet. Every way of closing it calls `enable_main_window`.
std::unique_ptr<Form3> BuildForm3(Program& program, bool first_start,
                                  std::function<void()> enable_main_window);

// Start-up's showing, modal; false when the SysOp gave up on a configuration that cannot be
// written.
bool ShowSetupDialogAtStart(Program& program);

}  // namespace nv

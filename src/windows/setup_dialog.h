// SetupDialog, the setup dialog: the seven settings in labelled boxes, Save and Quit Without
// Saving.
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

struct SetupDialog {
  std::unique_ptr<QDialog> window;
  QMenuBar* menu_bar = nullptr;
  QAction* setupHelpAction = nullptr;  // "&Setup Help"
  QFrame* topLine = nullptr;
  std::array<QLabel*, kSettingCount> labels{};
  std::array<QLineEdit*, kSettingCount> boxes{};  // the settings in the order of NVTALLY.INI
  QPushButton* saveButton = nullptr;              // "&Save Configuration And Exit"
  QPushButton* quitButton = nullptr;              // "&Quit Without Saving"

  Program* program = nullptr;
  // Shown by start-up because NVTALLY.INI is missing: a configuration that cannot be written
  // may end the run.
  bool first_start = false;
  bool gave_up = false;  // the SysOp chose to quit because NVTALLY.INI cannot be written
  std::function<void()> enable_main_window;
};

// Builds the dialog and loads it: the boxes filled from the settings, the dialog centred. Not
// shown yet. Every way of closing it calls `enable_main_window`.
std::unique_ptr<SetupDialog> BuildSetupDialog(Program& program, bool first_start,
                                              std::function<void()> enable_main_window);

// Start-up's showing, modal; false when the SysOp gave up on a configuration that cannot be
// written.
bool ShowSetupDialogAtStart(Program& program);

}  // namespace nv

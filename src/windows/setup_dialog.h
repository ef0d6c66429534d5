// SetupDialog, the setup dialog: the seven settings in labelled boxes, Save and Quit Without
// Saving. Its controls keep their object names (the boxes "bbsNameBox" to "trimDaysBox" in the
// order of NVTALLY.INI, "saveButton", "quitButton", "setupHelpAction"), for tests and tools that
// look one up.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/program.h"

class QAction;
class QLineEdit;
class QPushButton;

namespace nv {

// Who shows the dialog: start-up, because there is no usable NVTALLY.INI (leaving the dialog
// then means running without a configuration, so the SysOp is asked), or the main window's menu.
enum class SetupShowing { FromMenu, AtStart };

class SetupDialog : public QDialog {
 public:
  // Built and loaded: the boxes filled from the settings, the dialog centred; not shown yet.
  // Every way of closing it calls `enable_main_window`.
  SetupDialog(Program& program, SetupShowing showing, std::function<void()> enable_main_window);

  // Start-up's showing, modal; false when the SysOp chose to quit: without a configuration, or
  // because NVTALLY.INI cannot be written.
  static bool ShowAtStart(Program& program);

  // Quit Without Saving, the close control and Escape all come here.
  void reject() override;

 private:
  void Build();
  void Load();
  void SaveConfiguration();
  void ConfigurationNotWritten();
  void Refuse(const std::string& text, QLineEdit* box);
  void GiveUp();
  bool SysOpQuits();

  Program& program_;
  const SetupShowing showing_;
  std::function<void()> enable_main_window_;
  bool gave_up_ = false;

  QAction* setupHelpAction_ = nullptr;             // "Setup &Help"
  std::array<QLineEdit*, kSettingCount> boxes_{};  // the settings in the order of NVTALLY.INI
  QPushButton* saveButton_ = nullptr;              // "&Save Configuration And Exit"
  QPushButton* quitButton_ = nullptr;              // "&Quit Without Saving"
};

}  // namespace nv

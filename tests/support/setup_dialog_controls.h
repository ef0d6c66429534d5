// The setup dialog and its controls as a test finds them: by their object names.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "support/window_fixture.h"
#include "windows/setup_dialog.h"

namespace nvtest {

// The dialog as Options > Edit Configuration builds it, not shown yet.
inline std::unique_ptr<nv::SetupDialog> MenuSetupDialog(
    nv::Program& program, std::function<void()> enable_main_window = {}) {
  return std::make_unique<nv::SetupDialog>(program, nv::SetupShowing::FromMenu,
                                           std::move(enable_main_window));
}

// The rows in the order of NVTALLY.INI; a box's label has the same name with "Label".
inline constexpr const char* kSetupRowNames[] = {"bbsName", "sysopName",        "defaultFrom",
                                                 "logPath", "ansiBulletinPath", "htmlBulletinPath",
                                                 "trimDays"};

inline QLineEdit* Box(const QWidget& dialog, size_t row) {
  return Child<QLineEdit>(dialog, (std::string(kSetupRowNames[row]) + "Box").c_str());
}
inline QLabel* Label(const QWidget& dialog, size_t row) {
  return Child<QLabel>(dialog, (std::string(kSetupRowNames[row]) + "Label").c_str());
}
inline QPushButton* SaveButton(const QWidget& dialog) {
  return Child<QPushButton>(dialog, "saveButton");
}
inline QPushButton* QuitButton(const QWidget& dialog) {
  return Child<QPushButton>(dialog, "quitButton");
}
inline QAction* HelpAction(const QWidget& dialog) {
  return Child<QAction>(dialog, "setupHelpAction");
}

}  // namespace nvtest

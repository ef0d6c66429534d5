// Message boxes for the windows: Messages shown as real, modal QMessageBoxes.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/messages.h"

class QMessageBox;

namespace nv {

struct QtMessages : Messages {
  // The window the boxes belong to, while it exists; without one, the window in front.
  QPointer<QWidget> owner;
  Answer Show(const std::string& text, const std::string& title, Icon icon,
              Buttons buttons) override;
};

// Makes `owner` the owner of the boxes that `messages` shows, where those are Qt's boxes (a
// script or the console has no windows to own them).
void SetBoxOwner(Messages* messages, QWidget* owner);

// The box Show shows, owned by `owner` (none when nullptr), not shown yet: wide enough for its
// whole title in the title bar.
std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, const std::string& title,
                                            Icon icon, Buttons buttons, QWidget* owner);

}  // namespace nv

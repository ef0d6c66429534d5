// Message boxes for the windows: Messages shown as real, modal QMessageBoxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "core/messages.h"

namespace nv {

struct QtMessages : Messages {
  QPointer<QWidget> owner;  // the window the boxes belong to, while it exists
  Answer Show(const std::string& text, const std::string& title, Icon icon,
              Buttons buttons) override;
};

// Makes `owner` the owner of the boxes that `messages` shows, where those are Qt's boxes (a
// script or the console has no windows to own them).
void SetBoxOwner(Messages* messages, QWidget* owner);

}  // namespace nv

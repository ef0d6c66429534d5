// Message boxes for the windows: Messages shown as real, modal QMessageBoxes.
#pragma once

#include "core/messages.h"

namespace nv {

struct QtMessages : Messages {
  Answer Show(const std::string& text, const std::string& title, Icon icon,
              Buttons buttons) override;
};

}  // namespace nv

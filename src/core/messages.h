// How the program's logic shows a message box. The windows implement it with real boxes, a batch
// run on standard error, tests with a script.
#pragma once

#include <string>

namespace nv {

enum class Icon { Information, Exclamation, Question };
// YesNo has Yes as the default button; YesNoDefaultNo is for a question whose Yes cannot be undone.
enum class Buttons { Ok, YesNo, YesNoDefaultNo };
enum class Answer { Ok, Yes, No };

// The button a box answers with when nobody chooses: Yes for YesNo, No for YesNoDefaultNo.
inline Answer DefaultAnswer(Buttons buttons) {
  if (buttons == Buttons::Ok) return Answer::Ok;
  return buttons == Buttons::YesNo ? Answer::Yes : Answer::No;
}

struct Messages {
  virtual ~Messages() = default;
  virtual Answer Show(const std::string& text, const std::string& title, Icon icon,
                      Buttons buttons) = 0;
};

// Writes each message as one line on standard error and answers with the default button: for a
// run that has no display and nobody to answer.
struct ConsoleMessages : Messages {
  Answer Show(const std::string& text, const std::string& title, Icon icon,
              Buttons buttons) override;
};

inline constexpr char kMainTitle[] = "Nodevisitortally For Wildcat Net Server";

}  // namespace nv

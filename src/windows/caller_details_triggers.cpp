#include "windows/caller_details_triggers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

#include "core/program.h"
#include "viewers/caller_details.h"
#include "widgets/sorted_list.h"

namespace nv {

namespace {

// An event filter, as Qt gives a widget's keys and clicks to no one else; the events go on to the
// list afterwards, so a letter still moves the selection as it always does.
class Triggers : public QObject {
 public:
  Triggers(QListWidget& list, Program& program, Viewer& viewer)
      : QObject(&list), list_(list), program_(program), viewer_(viewer) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the event's type is looked at before it is known to be one of these: the filter also
    // sees the events of a list that is being destroyed.
    if (event->type() == QEvent::MouseButtonDblClick && watched != &list_) {  // on the viewport
      Open(DetailsTrigger::DoubleClick);
    } else if (event->type() == QEvent::KeyPress && watched == &list_) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      // With Alt held a key is a menu's or a button's access key, not a character typed.
      if (!key->text().isEmpty() && !(key->modifiers() & Qt::AltModifier)) {
        Open(DetailsTrigger::KeyPress);
      }
    }
    return false;
  }

 private:
  void Open(DetailsTrigger trigger) {
    const QList<QListWidgetItem*> selected = list_.selectedItems();
    const std::string line = selected.isEmpty() ? std::string() : LineBytes(*selected.front());
    OpenCallerDetails(ReadingOf(program_), program_.tally, viewer_, line, trigger);
  }

  QListWidget& list_;
  Program& program_;
  Viewer& viewer_;
};

}  // namespace

void ConnectCallerDetails(QListWidget& list, Program& program, Viewer& viewer) {
  auto* triggers = new Triggers(list, program, viewer);
  list.installEventFilter(triggers);
  list.viewport()->installEventFilter(triggers);
}

}  // namespace nv

#include "windows/setup_dialog.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <vector>

#include "core/text.h"
#include "reports/bulletin_paths.h"
#include "widgets/access_keys.h"
#include "widgets/ansi_text.h"
#include "widgets/centre_on_screen.h"
#include "widgets/controls.h"
#include "widgets/program_icon.h"
#include "widgets/twips.h"
#include "windows/setup_files.h"
#include "windows/show_help_topic.h"

namespace nv {

namespace {

constexpr char kCaption[] = "NVTally Setup And Configuration";
constexpr char kDefaultFrom[] = "SomeWhere, USA";
constexpr int kCentreOffset = 60;

constexpr std::array<const char*, kSettingCount> kLabels = {
    "BBS Name",
    "SysOp's Full Name",
    "Default From Field Comment",
    "Full Activity Log(s) Path",
    "ANSI Bulletin File Path",
    "HTML Bulletin File Path",
    "Number Of Days To Trim Log(s)",
};

// Places in twips inside the area under the menu bar.
constexpr int kWidth = 6615;
constexpr int kFirstRowTop = 240;
constexpr int kRowStep = 360;
constexpr int kButtonTop = kFirstRowTop + static_cast<int>(kSettingCount) * kRowStep + 120;
constexpr int kHeight = kButtonTop + 375 + 240;

QPushButton* MakeButton(QWidget* parent, const char* caption, int left) {
  auto* button = new QPushButton(FromAnsi(caption), parent);
  button->setGeometry(TwipsRect(left, kButtonTop, 3015, 375));
  button->setAutoDefault(false);  // Enter in a box saves nothing
  return button;
}

// Each setting is one line of NVTALLY.INI: a line break pasted into a box would end it there and
// shift every setting after it, so the box drops CR and LF as they come in.
void KeepOnOneLine(QLineEdit& box) {
  QObject::connect(&box, &QLineEdit::textChanged, &box, [&box](const QString& text) {
    if (!text.contains(u'\r') && !text.contains(u'\n')) return;
    const QString before = text.left(box.cursorPosition());
    const auto breaks = [](const QString& t) { return t.count(u'\r') + t.count(u'\n'); };
    const qsizetype cursor = before.size() - breaks(before);
    QString one_line = text;
    one_line.remove(u'\r').remove(u'\n');
    box.setText(one_line);
    box.setCursorPosition(static_cast<int>(cursor));
  });
}

void Build(SetupDialog& f) {
  f.window = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint);
  QDialog& w = *f.window;
  w.setWindowTitle(FromAnsi(kCaption));
  SetProgramIcon(w);
  QFont font = QApplication::font();
  font.setPointSizeF(8.25);
  font.setBold(true);
  w.setFont(font);

  f.menu_bar = new QMenuBar(&w);
  f.menu_bar->setNativeMenuBar(false);  // it belongs to the dialog, on every host
  f.setupHelpAction = f.menu_bar->addAction(FromAnsi("&Setup Help"));
  const int menu_height = f.menu_bar->sizeHint().height();
  f.menu_bar->setGeometry(0, 0, Pixels(kWidth), menu_height);
  auto* body = new QWidget(&w);
  body->setGeometry(0, menu_height, Pixels(kWidth), Pixels(kHeight));
  w.resize(Pixels(kWidth), menu_height + Pixels(kHeight));

  f.topLine = MakeTopLine(body, 6600);

  for (size_t row = 0; row < kLabels.size(); ++row) {
    const int top = kFirstRowTop + static_cast<int>(row) * kRowStep;
    QLabel* label = f.labels[row] = new QLabel(FromAnsi(kLabels[row]), body);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(TwipsRect(240, top + 15, 3015, 255));
    SetBackground(*label, kLightGrey);
    f.boxes[row] = new QLineEdit(body);
    f.boxes[row]->setGeometry(TwipsRect(3360, top, 3015, 285));
    KeepOnOneLine(*f.boxes[row]);
  }
  f.saveButton = MakeButton(body, "&Save Configuration And Exit", 240);
  f.quitButton = MakeButton(body, "&Quit Without Saving", 3360);
  // "&Setup Help" shows the same letter; Alt+S saves, as the button says.
  GiveAccessKeyTo(*f.saveButton, *f.menu_bar);

  std::vector<QWidget*> tab_order(f.boxes.begin(), f.boxes.end());
  tab_order.push_back(f.saveButton);
  tab_order.push_back(f.quitButton);
  for (size_t i = 1; i < tab_order.size(); ++i)
    QWidget::setTabOrder(tab_order[i - 1], tab_order[i]);
}

void LoadDialog(SetupDialog& f) {
  Settings& settings = f.program->settings;
  if (Trim(settings.default_from).empty()) settings.default_from = kDefaultFrom;
  const std::array<std::string*, kSettingCount> fields = SettingFields(settings);
  for (size_t row = 0; row < fields.size(); ++row)
    f.boxes[row]->setText(FromAnsi(Trim(*fields[row])));
  CentreOnScreen(*f.window, kCentreOffset);
}

// The configuration is saved but the log directory is not ready: the SysOp should know, since
// without the log list nothing is tallied.
void LogDirectoryFailed(SetupDialog& f, SetupFailure failure) {
  Messages* messages = f.program->messages;
  if (failure == SetupFailure::None || !messages) return;
  const std::string file =
      failure == SetupFailure::LastTrimDay ? kLastTrimFileName : kCheckBatchName;
  const std::string what =
      failure == SetupFailure::ListingStart
          ? " cannot be started"
          : " cannot be written in the log directory \"" + f.program->settings.log_path + "\"";
  messages->Show("The configuration is saved, but " + file + what +
                     ", so the list of activity logs was not made.",
                 kCaption, Icon::Exclamation, Buttons::Ok);
}

// NVTALLY.INI cannot be written: nothing is saved and the dialog stays open with what was typed.
// At the first start there is no configuration to go on with, so the SysOp may quit instead.
void ConfigurationNotWritten(SetupDialog& f) {
  Messages* messages = f.program->messages;
  if (!messages) return;
  const std::string where = "NVTALLY.INI cannot be written in \"" + f.program->program_dir + "\"";
  if (!f.first_start) {
    messages->Show(where + ", so the configuration was not saved.", kCaption, Icon::Exclamation,
                   Buttons::Ok);
    return;
  }
  const std::string question =
      where + ", so NVTally has no configuration to start with.\n\nQuit NVTally?";
  if (messages->Show(question, kCaption, Icon::Question, Buttons::YesNo) == Answer::Yes) {
    f.gave_up = true;
    f.window->reject();
  }
}

// A log path that the command interpreter cannot take: nothing is saved and the dialog stays
// open, so the SysOp can mend the path.
void LogPathRefused(SetupDialog& f, const std::string& typed_path) {
  Messages* messages = f.program->messages;
  if (!messages) return;
  const std::string path(Trim(typed_path));
  const std::string why =
      ListingPathProblem(path) == LogPathProblem::Quote
          ? "holds a double quote, which the command interpreter cannot take in a path"
          : "holds a letter that the command interpreter's code page does not have";
  messages->Show("The log path \"" + path + "\" " + why +
                     ", so the list of activity logs could not be made. Nothing was saved.",
                 kCaption, Icon::Exclamation, Buttons::Ok);
}

// A bulletin path that would destroy a log, a file of the program's or the other bulletin:
// nothing is saved and the dialog stays open, so the SysOp can mend the path.
void BulletinPathRefused(SetupDialog& f, const Settings& typed) {
  Messages* messages = f.program->messages;
  const std::optional<BulletinClash> clash = FindBulletinClash(typed, f.program->program_dir);
  if (!messages || !clash) return;
  std::string text = ClashText(*clash);
  text[0] = UpperChar(text[0]);
  messages->Show(text + ", so no bulletin can be written there. Nothing was saved.", kCaption,
                 Icon::Exclamation, Buttons::Ok);
}

void SaveConfiguration(SetupDialog& f) {
  Settings typed;
  const std::array<std::string*, kSettingCount> fields = SettingFields(typed);
  for (size_t row = 0; row < fields.size(); ++row) *fields[row] = ToAnsi(f.boxes[row]->text());
  // At a first start the scan comes next and needs the log list; the wait is a few seconds at
  // most, and the pointer says so.
  if (f.first_start) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const SetupFailure failure = WriteSetupFiles(
      *f.program, typed, f.first_start ? ListingStart::Waited : ListingStart::Detached);
  if (f.first_start) QGuiApplication::restoreOverrideCursor();
  if (failure == SetupFailure::LogPath) {
    LogPathRefused(f, typed.log_path);
    return;
  }
  if (failure == SetupFailure::BulletinPath) {
    BulletinPathRefused(f, typed);
    return;
  }
  if (failure == SetupFailure::Configuration) {
    ConfigurationNotWritten(f);
    return;
  }
  LogDirectoryFailed(f, failure);
  f.window->accept();
}

void onSave(SetupDialog& f) { SaveConfiguration(f); }
void onQuitWithoutSaving(SetupDialog& f) { f.window->reject(); }
void onSetupHelp(SetupDialog& f) { ShowHelpTopic(*f.program, "Setup"); }
void onFinished(SetupDialog& f) {
  if (f.enable_main_window) f.enable_main_window();
}

}  // namespace

std::unique_ptr<SetupDialog> BuildSetupDialog(Program& program, bool first_start,
                                              std::function<void()> enable_main_window) {
  auto form = std::make_unique<SetupDialog>();
  SetupDialog& f = *form;
  f.program = &program;
  f.first_start = first_start;
  f.enable_main_window = std::move(enable_main_window);
  Build(f);
  QObject::connect(f.saveButton, &QPushButton::clicked, [&f] { onSave(f); });
  QObject::connect(f.quitButton, &QPushButton::clicked, [&f] { onQuitWithoutSaving(f); });
  QObject::connect(f.setupHelpAction, &QAction::triggered, [&f] { onSetupHelp(f); });
  // Every way out of a dialog ends in finished: the buttons, the close control, Escape.
  QObject::connect(f.window.get(), &QDialog::finished, [&f] { onFinished(f); });
  LoadDialog(f);
  return form;
}

bool ShowSetupDialogAtStart(Program& program) {
  const std::unique_ptr<SetupDialog> form = BuildSetupDialog(program, true, {});
  form->window->exec();
  return !form->gave_up;
}

}  // namespace nv

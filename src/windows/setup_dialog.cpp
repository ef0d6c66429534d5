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
#include "widgets/value_box.h"
#include "windows/setup_files.h"
#include "windows/show_help_topic.h"

namespace nv {

namespace {

constexpr char kCaption[] = "NVTally Setup And Configuration";
constexpr char kDefaultFrom[] = "SomeWhere, USA";
constexpr int kCentreOffset = 60;
constexpr size_t kLogPathRow = 3;

struct Row {
  const char* label;
  const char* name;  // the box's object name; its label's is the same with "Label"
};
constexpr std::array<Row, kSettingCount> kRows = {{
    {"BBS Name", "bbsName"},
    {"SysOp's Full Name", "sysopName"},
    {"Default From Field Comment", "defaultFrom"},
    {"Full Activity Log(s) Path", "logPath"},
    {"ANSI Bulletin File Path", "ansiBulletinPath"},
    {"HTML Bulletin File Path", "htmlBulletinPath"},
    {"Number Of Days To Trim Log(s)", "trimDays"},
}};

// Places in twips inside the area under the menu bar.
constexpr int kWidth = 6615;
constexpr int kFirstRowTop = 240;
constexpr int kRowStep = 360;
constexpr int kButtonTop = kFirstRowTop + static_cast<int>(kSettingCount) * kRowStep + 120;
constexpr int kHeight = kButtonTop + 375 + 240;

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name, int left) {
  auto* button = new QPushButton(FromAnsi(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(TwipsRect(left, kButtonTop, 3015, 375));
  button->setAutoDefault(false);  // Enter in a box saves nothing
  PressOnEnter(*button);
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

std::string LogPathProblemText(const std::string& path) {
  const std::string why =
      ListingPathProblem(path) == LogPathProblem::Quote
          ? "holds a double quote, which the command interpreter cannot take in a path"
          : "holds a letter that the command interpreter's code page does not have";
  return "The log path \"" + path + "\" " + why +
         ", so the list of activity logs could not be made. Nothing was saved.";
}

// The configuration is saved but the log directory is not ready: the SysOp should know, since
// without the log list nothing is tallied.
void LogDirectoryFailed(const Program& program, SetupFailure failure) {
  if (failure == SetupFailure::None || !program.messages) return;
  const std::string file =
      failure == SetupFailure::LastTrimDay ? kLastTrimFileName : kCheckBatchName;
  const std::string what =
      failure == SetupFailure::ListingStart
          ? " cannot be started"
          : " cannot be written in the log directory \"" + program.settings.log_path + "\"";
  program.messages->Show("The configuration is saved, but " + file + what +
                             ", so the list of activity logs was not made.",
                         kCaption, Icon::Exclamation, Buttons::Ok);
}

}  // namespace

SetupDialog::SetupDialog(Program& program, SetupShowing showing,
                         std::function<void()> enable_main_window)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      program_(program),
      showing_(showing),
      enable_main_window_(std::move(enable_main_window)) {
  Build();
  connect(saveButton_, &QPushButton::clicked, this, [this] { SaveConfiguration(); });
  connect(quitButton_, &QPushButton::clicked, this, [this] { reject(); });
  connect(setupHelpAction_, &QAction::triggered, this, [this] {
    ShowHelpTopic(program_.settings.log_path, program_.install_dir, program_.messages, "Setup");
  });
  // Every way out of a dialog ends in finished: the buttons, the close control, Escape.
  connect(this, &QDialog::finished, this, [this] {
    if (enable_main_window_) enable_main_window_();
  });
  Load();
}

void SetupDialog::Build() {
  setWindowTitle(FromAnsi(kCaption));
  SetProgramIcon(*this);
  QFont font = QApplication::font();
  font.setPointSizeF(8.25);
  font.setBold(true);
  setFont(font);

  auto* menu_bar = new QMenuBar(this);
  menu_bar->setNativeMenuBar(false);  // it belongs to the dialog, on every host
  // Not "&Setup Help": Alt+S is Save's.
  setupHelpAction_ = menu_bar->addAction(FromAnsi("Setup &Help"));
  setupHelpAction_->setObjectName(QStringLiteral("setupHelpAction"));
  const int menu_height = menu_bar->sizeHint().height();
  menu_bar->setGeometry(0, 0, Pixels(kWidth), menu_height);
  auto* body = new QWidget(this);
  body->setGeometry(0, menu_height, Pixels(kWidth), Pixels(kHeight));
  resize(Pixels(kWidth), menu_height + Pixels(kHeight));

  MakeTopLine(body, 6600)->setObjectName(QStringLiteral("topLine"));

  for (size_t row = 0; row < kRows.size(); ++row) {
    const int top = kFirstRowTop + static_cast<int>(row) * kRowStep;
    auto* label = new QLabel(FromAnsi(kRows[row].label), body);
    label->setObjectName(QLatin1String(kRows[row].name) + QLatin1String("Label"));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(TwipsRect(240, top + 15, 3015, 255));
    SetBackground(*label, kLightGrey);
    QLineEdit* box = boxes_[row] = new QLineEdit(body);
    box->setObjectName(QLatin1String(kRows[row].name) + QLatin1String("Box"));
    box->setGeometry(TwipsRect(3360, top, 3015, 285));
    label->setBuddy(box);  // a screen reader names the box by its label
    KeepOnOneLine(*box);
    ShowFromFirstCharacter(*box);
  }
  saveButton_ = MakeButton(body, "&Save Configuration And Exit", "saveButton", 240);
  quitButton_ = MakeButton(body, "&Quit Without Saving", "quitButton", 3360);

  std::vector<QWidget*> tab_order(boxes_.begin(), boxes_.end());
  tab_order.push_back(saveButton_);
  tab_order.push_back(quitButton_);
  for (size_t i = 1; i < tab_order.size(); ++i)
    QWidget::setTabOrder(tab_order[i - 1], tab_order[i]);
}

void SetupDialog::Load() {
  Settings& settings = program_.settings;
  if (Trim(settings.default_from).empty()) settings.default_from = kDefaultFrom;
  const std::array<std::string*, kSettingCount> fields = SettingFields(settings);
  for (size_t row = 0; row < fields.size(); ++row)
    boxes_[row]->setText(FromAnsi(Trim(*fields[row])));
  CentreOnScreen(*this, kCentreOffset);
}

// Nothing is saved and the dialog stays open with what was typed, the box at fault in the focus,
// so the SysOp can mend it.
void SetupDialog::Refuse(const std::string& text, QLineEdit* box) {
  if (program_.messages) {
    program_.messages->Show(text, kCaption, Icon::Exclamation, Buttons::Ok);
  }
  if (box) box->setFocus();
}

// NVTALLY.INI cannot be written: nothing is saved and the dialog stays open with what was typed.
// At a start there is no configuration to go on with, so the SysOp may quit instead.
void SetupDialog::ConfigurationNotWritten() {
  Messages* messages = program_.messages;
  if (!messages) return;
  const std::string where = "NVTALLY.INI cannot be written in \"" + program_.program_dir + "\"";
  if (showing_ == SetupShowing::FromMenu) {
    messages->Show(where + ", so the configuration was not saved.", kCaption, Icon::Exclamation,
                   Buttons::Ok);
    return;
  }
  const std::string question =
      where + ", so NVTally has no configuration to start with.\n\nQuit NVTally?";
  if (messages->Show(question, kCaption, Icon::Question, Buttons::YesNo) == Answer::Yes) GiveUp();
}

void SetupDialog::GiveUp() {
  gave_up_ = true;
  QDialog::reject();
}

// Leaving the dialog at a start means running without a configuration, which is no run at all:
// the SysOp says whether to end it. No keeps the dialog with what was typed.
bool SetupDialog::SysOpQuits() {
  Messages* messages = program_.messages;
  if (!messages) return true;  // nobody to ask: ending beats showing the dialog for ever
  return messages->Show(
             "NVTally cannot run without a configuration.\n\nQuit NVTally without "
             "one? Nothing is saved.",
             kCaption, Icon::Question, Buttons::YesNoDefaultNo) == Answer::Yes;
}

void SetupDialog::reject() {
  if (showing_ == SetupShowing::FromMenu) return QDialog::reject();
  if (SysOpQuits()) GiveUp();
}

void SetupDialog::SaveConfiguration() {
  Settings typed;
  const std::array<std::string*, kSettingCount> fields = SettingFields(typed);
  for (size_t row = 0; row < fields.size(); ++row) *fields[row] = ToAnsi(boxes_[row]->text());
  const bool at_start = showing_ == SetupShowing::AtStart;
  // At a start the scan comes next and needs the log list; the wait is a few seconds at most, and
  // the pointer says so.
  if (at_start) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const SetupFailure failure =
      WriteSetupFiles(program_, typed, at_start ? ListingStart::Waited : ListingStart::Detached);
  if (at_start) QGuiApplication::restoreOverrideCursor();
  switch (failure) {
    case SetupFailure::NoLogPath:
      return Refuse(std::string("The box \"") + kRows[kLogPathRow].label +
                        "\" is empty: NVTally keeps its files in the directory of the activity "
                        "logs and needs its name. Nothing was saved.",
                    boxes_[kLogPathRow]);
    case SetupFailure::LogPath:
      return Refuse(LogPathProblemText(std::string(Trim(typed.log_path))), boxes_[kLogPathRow]);
    case SetupFailure::BulletinPath:
      if (const std::optional<BulletinClash> clash =
              FindBulletinClash(typed, program_.program_dir)) {
        std::string text = ClashText(*clash);
        text[0] = UpperChar(text[0]);
        Refuse(text + ", so no bulletin can be written there. Nothing was saved.", nullptr);
      }
      return;
    case SetupFailure::Configuration:
      return ConfigurationNotWritten();
    default:
      LogDirectoryFailed(program_, failure);
      accept();
  }
}

bool SetupDialog::ShowAtStart(Program& program) {
  SetupDialog dialog(program, SetupShowing::AtStart, {});
  dialog.exec();
  return !dialog.gave_up_;
}

}  // namespace nv

#include "windows/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "core/messages.h"
#include "core/startup.h"
#include "core/tally.h"
#include "widgets/ansi_text.h"
#include "widgets/controls.h"
#include "widgets/fixed_font.h"
#include "widgets/owned_window.h"
#include "widgets/program_icon.h"
#include "windows/report_view.h"
#include "windows/show_help_topic.h"
#include "widgets/twips.h"
#include "windows/caller_details_triggers.h"
#include "viewers/server_log.h"

namespace nv {

void Form1Window::closeEvent(QCloseEvent* event) {
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  if (on_close) on_close();
}

namespace {

// The window's inner area under the menu bar, in twips.
constexpr int kWidth = 9495;
constexpr int kHeight = 3870;

QLabel* MakePanel(QWidget* parent, const char* caption, int top) {
  auto* panel = new QLabel(FromAnsi(caption), parent);
  panel->setTextFormat(Qt::PlainText);
  panel->setGeometry(TwipsRect(195, top, 9255, 255));
  panel->setFont(FixedFont());
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackground(*panel, kLightGrey);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(palette);
  return panel;
}

QPushButton* MakeButton(QGroupBox* frame, const char* caption, int left) {
  auto* button = new QPushButton(FromAnsi(caption), frame);
  button->setGeometry(TwipsRect(left, 240, 2175, 375));
  QFont font = QApplication::font();
  font.setPointSizeF(9.75);
  font.setBold(true);
  button->setFont(font);
  return button;
}

void BuildMenus(Form1& f) {
  QMenuBar* bar = f.window->menuBar();
  f.Options = bar->addMenu(FromAnsi("&Options"));
  f.Setup = f.Options->addAction(FromAnsi("Edit &Configuration"));
  f.EditActivity = f.Options->addAction(FromAnsi("&Edit Activity Logs"));
  f.Options->addSeparator();
  f.Quit = f.Options->addAction(FromAnsi("&Quit"));
  f.Help = bar->addMenu(FromAnsi("&Help"));
  f.Contents = f.Help->addAction(FromAnsi("&Contents"));
  f.About = f.Help->addAction(FromAnsi("&About"));
}

void Build(Form1& f) {
  f.window = std::make_unique<Form1Window>();
  Form1Window& w = *f.window;
  w.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
  w.setWindowTitle(FromAnsi(kMainTitle));
  SetProgramIcon(w);
  BuildMenus(f);

  // Controls keep their places whatever the size of the window: no layout.
  auto* inner = new QWidget(&w);
  w.setCentralWidget(inner);
  w.resize(Pixels(kWidth), Pixels(kHeight) + w.menuBar()->sizeHint().height());

  f.Line1 = MakeTopLine(inner, 9480);

  f.Panel3D1 = MakePanel(inner, "Header Information", 120);
  f.List1 = new QListWidget(inner);
  f.List1->setGeometry(TwipsRect(120, 360, 9255, 2310));
  f.List1->setFont(FixedFont());
  f.List1->setUniformItemSizes(true);
  f.List1->setTextElideMode(Qt::ElideNone);
  QPalette list_palette = f.List1->palette();
  list_palette.setColor(QPalette::Base, Qt::white);
  list_palette.setColor(QPalette::Text, Qt::black);
  f.List1->setPalette(list_palette);
  f.Panel3D2 = MakePanel(inner, "Total Statistics", 2760);

  f.Frame1 = new QGroupBox(inner);
  f.Frame1->setGeometry(TwipsRect(120, 3000, 9255, 735));
  f.Command3D1 = MakeButton(f.Frame1, "&Caller Stats", 120);
  f.Command3D2 = MakeButton(f.Frame1, "&Game Stats", 2400);
  f.Command3D3 = MakeButton(f.Frame1, "&View Server Log", 4680);
  f.Command3D4 = MakeButton(f.Frame1, "&Quit NVTally", 6960);
}

void End(Form1& f, int status) {
  if (f.end_program) f.end_program(status);
}

void Command3D1_Click(Form1& f) {
  f.List1->clear();
  FillCallerList(f, false);
  f.List1->update();
  f.List1->setFocus();
}

void Command3D2_Click(Form1& f) { FillDoorList(f); }

void Command3D3_Click(Form1& f) { OpenServerLog(*f.program, *f.viewer); }

// Quit NVTally: a tally file goes only when its day sum says it holds something.
void Command3D4_Click(Form1& f) {
  Program& p = *f.program;
  CloseEveryFile(p);
  DeleteTallyFiles(p.settings.log_path, true, p.totals.calls, p.totals.doors);
  End(f, kExitOk);
}

void Quit_Click(Form1& f) {
  Program& p = *f.program;
  CloseEveryFile(p);
  DeleteTallyFiles(p.settings.log_path, false, 0, 0);
  End(f, kExitOk);
}

// The dialog is modeless, but the main window stays disabled until it closes.
void Setup_Click(Form1& f) {
  f.window->setEnabled(false);
  f.setup_dialog = BuildForm3(*f.program, false, [&f] { f.window->setEnabled(true); });
  KeepAboveOwner(*f.setup_dialog->window, *f.window);
  f.setup_dialog->window->show();
}

void Contents_Click(Form1& f) { ShowHelpTopic(*f.program, "Introduction"); }

// Modeless, but the main window stays disabled until the box is dismissed.
void About_Click(Form1& f) {
  f.window->setEnabled(false);
  if (!f.about_box) {
    f.about_box = BuildForm2(*f.window, [&f] {
      f.window->setEnabled(true);
      f.window->activateWindow();
      f.List1->setFocus();
    });
  }
  f.about_box->window->show();
  f.about_box->window->activateWindow();
  f.about_box->window->setFocus();
}

void EditActivity_Click(Form1& f) { LaunchEditor(f); }

// Closing by the close control ends the program and leaves the tally files.
void Form1_Unload(Form1& f) { End(f, kExitOk); }

}  // namespace

std::unique_ptr<Form1> BuildForm1(Program& program) {
  auto form = std::make_unique<Form1>();
  Form1& f = *form;
  f.program = &program;
  Build(f);
  QObject::connect(f.Command3D1, &QPushButton::clicked, [&f] { Command3D1_Click(f); });
  QObject::connect(f.Command3D2, &QPushButton::clicked, [&f] { Command3D2_Click(f); });
  f.viewer = std::make_unique<ViewerWindow>(f.window.get());
  QObject::connect(f.Command3D3, &QPushButton::clicked, [&f] { Command3D3_Click(f); });
  QObject::connect(f.Command3D4, &QPushButton::clicked, [&f] { Command3D4_Click(f); });
  ConnectCallerDetails(*f.List1, program, *f.viewer);
  QObject::connect(f.Quit, &QAction::triggered, [&f] { Quit_Click(f); });
  QObject::connect(f.Setup, &QAction::triggered, [&f] { Setup_Click(f); });
  QObject::connect(f.Contents, &QAction::triggered, [&f] { Contents_Click(f); });
  QObject::connect(f.About, &QAction::triggered, [&f] { About_Click(f); });
  QObject::connect(f.EditActivity, &QAction::triggered, [&f] { EditActivity_Click(f); });
  f.window->on_close = [&f] { Form1_Unload(f); };
  return form;
}

}  // namespace nv

// nvtally_viewer_bench [LINES]
// Fills the viewer with LINES log lines (200,000 unless given) as a request does, shows it, and
// scrolls it from top to bottom a page at a time. Prints the time from the first line added to
// the first picture of the list, the slowest scroll step, the bytes shown and the memory the
// viewer took for them: "add_seconds=0.12 worst_scroll_ms=1.2 bytes=13000000 memory_ratio=1.6".
//
// nvtally_viewer_bench long-line server|details DIR LONG_BYTES
// Writes into DIR a server log (server) or an activity log with its log list (details) that fills
// the viewer with about 4,000 rows, one log line among them LONG_BYTES long (0: an ordinary line
// in its place), near enough to the top to be on the first page. Runs the request as the main
// window does (the log read, its lines kept by the viewer, the viewer shown), then the first
// picture of the list, then moves the selection down over 50 rows, each move painted and its
// row's text read as a screen reader reads it. Prints the three times, the rows, the characters
// the screen reader heard and the peak memory of the process; run once with 0 and once with the
// long line, as two processes, to compare: "request_seconds=0.004 paint_seconds=0.006
// select_seconds=0.05 rows=4002 heard=18533 peak_kib=57588".
#include <sys/resource.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/messages.h"
#include "core/program.h"
#include "core/text.h"
#include "viewers/caller_details.h"
#include "viewers/server_log.h"
#include "windows/viewer_lines.h"
#include "windows/viewer_window.h"

namespace {

constexpr char kKey[] = "3/20/97";

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

QListView* LineList(const nv::ViewerWindow& viewer) {
  return viewer.window()->findChild<QListView*>(QStringLiteral("lineList"));
}

void Paint(QListView& list) {
  list.viewport()->repaint();
  QApplication::processEvents();
}

// One viewer shown and closed first, so that fonts and the toolkit's first-use costs are not
// counted as the lines'.
void WarmUp(nv::ViewerWindow& viewer) {
  viewer.SetCaption("warm-up");
  viewer.AddLine("3/20/97 10:00 warm-up");
  viewer.Show();
  Paint(*LineList(viewer));
  viewer.window()->close();
  QApplication::processEvents();
}

int FillAndScroll(long count) {
  QWidget owner;
  owner.show();
  nv::ViewerWindow viewer(&owner);
  WarmUp(viewer);

  std::vector<std::string> lines;
  size_t bytes = 0;
  for (long i = 0; i < count; ++i) {
    lines.push_back("3/20/97 " + std::to_string(10 + i % 14) + ":" + std::to_string(10 + i % 50) +
                    ":00 Node " + std::to_string(1 + i % 8) + ": Server packet " +
                    std::to_string(i) + " received from node, running");
    bytes += lines.back().size();
  }
  const long before = ResidentBytes();
  const auto start = Clock::now();
  viewer.SetCaption("Server Log Details Viewer");
  viewer.SetHeader("WILDCAT SERVER LOG ENTRIES FOR 3/20/97");
  for (const std::string& line : lines) viewer.AddLine(line);
  viewer.Show();
  QListView& list = *LineList(viewer);
  Paint(list);
  const double add_seconds = Seconds(start);

  double worst = 0;
  QScrollBar& bar = *list.verticalScrollBar();
  const int page = std::max(1, bar.pageStep());
  // Every page to the bottom would be thousands of steps; a hundred spread over the list show a
  // stall as well.
  const int step = std::max(page, bar.maximum() / 100);
  for (int at = 0; at <= bar.maximum(); at += step) {
    const auto t = Clock::now();
    bar.setValue(at);
    Paint(list);
    worst = std::max(worst, Seconds(t));
  }
  const auto t = Clock::now();
  list.scrollToBottom();
  Paint(list);
  worst = std::max(worst, Seconds(t));
  const long used = ResidentBytes() - before;

  std::printf("add_seconds=%.3f worst_scroll_ms=%.2f bytes=%zu rows=%d memory_ratio=%.2f\n",
              add_seconds, worst * 1000, bytes, LineList(viewer)->model()->rowCount(),
              static_cast<double>(used) / static_cast<double>(bytes));
  return 0;
}

// The long line's bytes go out a block at a time, so that writing it costs the process no memory
// of its size.
void WriteLongLine(std::ofstream& out, const std::string& head, size_t bytes) {
  out << head;
  const std::string block(1 << 16, 'x');
  for (size_t left = bytes - std::min(bytes, head.size()); left > 0;) {
    const size_t n = std::min(left, block.size());
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  out << "\r\n";
}

// A server log whose entries of today make 4,000 rows, the long one (which passes all four tests,
// so it stands four times) in the place of the sixth entry.
void WriteServerLog(const std::string& dir, size_t long_bytes) {
  std::ofstream out(dir + "/" + nv::kServerLogName, std::ios::binary);
  for (int i = 0; i < 2000; ++i) {
    const std::string head = std::string(kKey) + " 10:" + std::to_string(10 + i % 50) + " Node " +
                             std::to_string(1 + i % 8) + ": Server ";
    if (i == 5 && long_bytes > 0) {
      WriteLongLine(out, head + "packet run stopped by server ", long_bytes);
    } else {
      out << head << "packet " << i << " received\r\n";  // two rows: tests 1 and 2
    }
  }
}

// One caller's block of 4,000 lines in an activity log, the long one its tenth.
void WriteActivityLog(const std::string& dir, size_t long_bytes) {
  std::ofstream(dir + "/NVTALLY.ACT", std::ios::binary) << "ACTIVITY.1\r\n";
  std::ofstream out(dir + "/ACTIVITY.1", std::ios::binary);
  out << "10:00 JOHN DOE [12] - DALLAS, TEXAS on " << kKey << "\r\n";
  for (int i = 1; i < 3998; ++i) {
    const std::string head = "10:" + std::to_string(10 + i % 50) + " Read message ";
    if (i == 10 && long_bytes > 0) {
      WriteLongLine(out, head, long_bytes);
    } else {
      out << head << i << "\r\n";
    }
  }
  out << "10:45 Signed off\r\n";
}

int LongLine(const std::string& request, const std::string& dir, size_t long_bytes) {
  const bool server = request == "server";
  if (server) {
    WriteServerLog(dir, long_bytes);
  } else {
    WriteActivityLog(dir, long_bytes);
  }
  QWidget owner;
  owner.show();
  nv::ViewerWindow viewer(&owner);
  WarmUp(viewer);
  nv::ConsoleMessages messages;
  nv::Program program;
  program.settings.log_path = dir;
  program.today_key = kKey;
  program.messages = &messages;

  const auto start = Clock::now();
  if (server) {
    nv::OpenServerLog(nv::ReadingOf(program), viewer);
  } else {
    const std::string caller = "10:00 " + nv::PadRight("JOHN DOE", 25) + "DALLAS, TEXAS";
    nv::OpenCallerDetails(ReadingOf(program), program.tally, viewer, caller,
                          nv::DetailsTrigger::DoubleClick);
  }
  const double request_seconds = Seconds(start);
  QListView& list = *LineList(viewer);
  const auto painting = Clock::now();
  Paint(list);
  const double paint_seconds = Seconds(painting);

  // The selection moves as the SysOp moves it, from the top, with a screen reader reading each
  // row it comes to.
  list.setCurrentIndex(list.model()->index(0, 0));
  Paint(list);
  const auto moving = Clock::now();
  size_t heard = 0;
  for (int i = 0; i < 50; ++i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&list, &down);
    Paint(list);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&list);
    const int row = list.currentIndex().row();
    if (QAccessibleInterface* cell = table ? table->child(row) : nullptr) {
      heard += static_cast<size_t>(cell->text(QAccessible::Name).size());
    }
  }
  const double select_seconds = Seconds(moving);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "request_seconds=%.4f paint_seconds=%.4f select_seconds=%.4f rows=%d heard=%zu "
      "peak_kib=%ld\n",
      request_seconds, paint_seconds, select_seconds, LineList(viewer)->model()->rowCount(), heard,
      usage.ru_maxrss);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "long-line") == 0) {
    if (argc < 5) {
      std::fprintf(stderr, "usage: nvtally_viewer_bench long-line server|details DIR BYTES\n");
      return 2;
    }
    return LongLine(argv[2], argv[3], std::strtoull(argv[4], nullptr, 10));
  }
  return FillAndScroll(argc > 1 ? std::max(1L, std::atol(argv[1])) : 200000);
}

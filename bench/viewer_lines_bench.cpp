// nvtally_viewer_bench [LINES]
// Fills the viewer with LINES log lines (200,000 unless given) as a request does, shows it, and
// scrolls it from top to bottom a page at a time. Prints the time from the first line added to
// the first picture of the list, the slowest scroll step, the bytes shown and the memory the
// viewer took for them: "add_seconds=0.12 worst_scroll_ms=1.2 bytes=13000000 memory_ratio=1.6".
#include <unistd.h>

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "windows/viewer_lines.h"
#include "windows/viewer_window.h"

namespace {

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

void Paint(QListView& list) {
  list.viewport()->repaint();
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const long count = argc > 1 ? std::max(1L, std::atol(argv[1])) : 200000;
  QApplication app(argc, argv);
  QWidget owner;
  owner.show();
  nv::ViewerWindow viewer(&owner);

  // One viewer shown and closed first, so that fonts and the toolkit's first-use costs are not
  // counted as the lines'.
  viewer.SetCaption("warm-up");
  viewer.AddLine("3/20/97 10:00 warm-up");
  viewer.Show();
  Paint(*viewer.form()->List1);
  viewer.form()->window->close();
  QApplication::processEvents();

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
  QListView& list = *viewer.form()->List1;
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
              add_seconds, worst * 1000, bytes, viewer.form()->lines->rowCount(),
              static_cast<double>(used) / static_cast<double>(bytes));
  return 0;
}

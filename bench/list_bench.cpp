// nvtally_list_bench CALLERS
// The interactive start from the end of the scan to the first picture of the main window, with a
// caller tally of CALLERS records: the window's fill of its list, shown and painted. Beside it the
// same for a minimal Qt program that reads the tally file, sorts its lines without case and shows
// them in a list. Prints the best of five of each and their ratio:
// "callers=20000 window_seconds=0.05 minimal_seconds=0.04 ratio=1.2 per_caller_us=2.5".
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/tally.h"
#include "core/work_files.h"
#include "windows/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

void WriteTally(const std::string& dir, int callers) {
  std::string bytes;
  for (int i = 0; i < callers; ++i) {
    nv::CallerRecord r;
    // Names in no order, some alike but for case, as a day's callers come.
    const int n = static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % 1000003u);
    r.caller_name = nv::FixedText((i % 3 ? "Caller " : "CALLER ") + std::to_string(n), 24);
    r.calling_from = nv::FixedText("SPRINGFIELD, IL", 24);
    r.first_time = std::to_string(10 + i % 14) + ":" + std::to_string(10 + i % 50);
    r.minutes = static_cast<int16_t>(1 + i % 90);
    r.calls = 1;
    r.client_flag = static_cast<int16_t>(i % 2);
    bytes += nv::EncodeCaller(r);
  }
  std::ofstream(dir + "/" + nv::kCallerFileName, std::ios::binary) << bytes;
}

void Paint(QWidget& window, QWidget& list) {
  window.show();
  list.repaint();
  QApplication::processEvents();
}

double Window(const std::string& dir) {
  nv::Program program;
  program.settings.log_path = dir;
  program.today_key = "3/20/97";
  nv::MainWindow window(program);
  const auto start = Clock::now();
  window.ShowStartingReport();
  Paint(window, *window.findChild<QListWidget*>(QStringLiteral("callerList")));
  const double took = Seconds(start);
  nv::CloseEveryFile(program);
  return took;
}

// What a careful programmer would write: the file in one read, a line per record made with
// snprintf straight from its bytes, the sort's keys made once (upper case, as bytes), one list.
double Minimal(const std::string& dir) {
  QListWidget list;
  list.resize(617, 154);
  list.setUniformItemSizes(true);
  const auto start = Clock::now();
  std::ifstream in(dir + "/" + nv::kCallerFileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto count = [&](size_t at) {
    return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) |
                                static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  std::vector<std::pair<std::string, std::string>> keyed;  // the key, the line
  keyed.reserve(bytes.size() / nv::kCallerRecordLength);
  for (size_t at = 0; at + nv::kCallerRecordLength <= bytes.size(); at += nv::kCallerRecordLength) {
    char line[128];
    const int size = std::snprintf(line, sizeof line, "%.5s %.24s %.24s%3d%3d%3d%3d%3d%3d",
                                   bytes.data() + at + 48, bytes.data() + at,
                                   bytes.data() + at + 24, count(at + 53), count(at + 55),
                                   count(at + 57), count(at + 59), count(at + 61), count(at + 63));
    std::string text(line, static_cast<size_t>(size));
    std::string key = text;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    keyed.emplace_back(std::move(key), std::move(text));
  }
  std::sort(keyed.begin(), keyed.end());
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(keyed.size()));
  for (const auto& [key, text] : keyed) {
    lines.push_back(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  }
  list.addItems(lines);
  Paint(list, list);
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int callers = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, nv::kMaxRecords) : 20000;
  QApplication app(argc, argv);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("nvtally-list-bench-" + std::to_string(getpid())))
          .string();
  std::filesystem::create_directories(dir);
  WriteTally(dir, callers);
  // Fonts and the toolkit's first-use costs are paid once, before either is timed.
  Window(dir);
  Minimal(dir);
  double window = 1e99, minimal = 1e99;
  for (int i = 0; i < 5; ++i) {
    window = std::min(window, Window(dir));
    minimal = std::min(minimal, Minimal(dir));
  }
  std::filesystem::remove_all(dir);
  std::printf("callers=%d window_seconds=%.4f minimal_seconds=%.4f ratio=%.2f per_caller_us=%.2f\n",
              callers, window, minimal, window / minimal, window / callers * 1e6);
  return 0;
}

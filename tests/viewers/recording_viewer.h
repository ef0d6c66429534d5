// A viewer that records what a request did to it, for the requests' tests.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "viewers/viewer.h"

namespace nvtest {

struct RecordingViewer : nv::Viewer {
  std::string caption, header, button;
  std::vector<std::string> lines;
  int shown = 0;
  int emptied = 0;
  // A viewer that refuses lines after this many, as one out of memory would.
  size_t refuse_after = static_cast<size_t>(-1);

  void SetCaption(std::string_view text) override { caption = text; }
  void SetHeader(std::string_view text) override { header = text; }
  void SetButtonCaption(std::string_view text) override { button = text; }
  void AddLine(std::string_view line) override {
    if (lines.size() >= refuse_after) throw std::runtime_error("viewer full");
    lines.emplace_back(line);
  }
  void EmptyList() override {
    lines.clear();
    ++emptied;
  }
  void Show() override { ++shown; }
};

}  // namespace nvtest

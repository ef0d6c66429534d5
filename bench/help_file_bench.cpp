// nvtally_help_bench: the help file's parse over files of many topics, beside the leanest pass
// over the same bytes (the lines split and each directive's word looked at), so a parse that
// grows faster than its file shows as a widening gap. Every topic has a title, two keywords and a
// line with a link, and one name in ten is a second use of an earlier one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "help/help_file.h"

namespace {

std::string HelpText(int64_t topics) {
  std::string text;
  for (int64_t i = 0; i < topics; ++i) {
    const std::string n = std::to_string(i % 10 == 9 ? i - 1 : i);
    text += "@topic t" + n + "\r\n@title Topic " + n + "\r\n@keywords Key " + n + "; Word " +
            std::to_string(i) + "\r\nSee [[t" + std::to_string(i / 2) + "]] for more.\r\n\r\n";
  }
  return text;
}

void BM_ParseHelpFile(benchmark::State& state) {
  const std::string text = HelpText(state.range(0));
  for (auto _ : state) {
    nv::HelpFile file = nv::ParseHelpFile(text);
    benchmark::DoNotOptimize(file.topics.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The yardstick: every line found, and the directives counted by their first letter.
void BM_SplitLines(benchmark::State& state) {
  const std::string text = HelpText(state.range(0));
  for (auto _ : state) {
    std::string_view rest = text;
    size_t directives = 0;
    while (!rest.empty()) {
      const size_t lf = std::min(rest.find('\n'), rest.size());
      directives += rest[0] == '@';
      rest.remove_prefix(lf < rest.size() ? lf + 1 : lf);
    }
    benchmark::DoNotOptimize(directives);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// A file read, every link checked and the keyword index made, as the help viewer opens it.
void BM_OpenHelpFile(benchmark::State& state) {
  const std::string text = HelpText(state.range(0));
  for (auto _ : state) {
    const nv::HelpFile file = nv::ParseHelpFile(text);
    benchmark::DoNotOptimize(nv::BrokenLinks(file).size());
    benchmark::DoNotOptimize(nv::KeywordIndex(file).size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ParseHelpFile)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitLines)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHelpFile)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

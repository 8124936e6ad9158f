// Time per card and throughput of the two writers against the plain
// iostream baseline, all writing a million cards into a stream that
// discards its bytes, and the cost of spelling one probability.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "baseline_writers.hpp"
#include "strategy_writers.hpp"

namespace {

// A stream buffer with a put area like a file's, emptied without a copy
// whenever it fills, so both writers pay the same per-call stream costs
// they would pay to a file, minus the system call.
class DiscardingBuffer : public std::streambuf {
 public:
  DiscardingBuffer() { setp(area_.data(), area_.data() + area_.size()); }
  std::uint64_t bytes() const { return discarded_ + static_cast<std::uint64_t>(pptr() - pbase()); }

 protected:
  int_type overflow(int_type c) override {
    discarded_ += static_cast<std::uint64_t>(pptr() - pbase());
    setp(area_.data(), area_.data() + area_.size());
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const std::streamsize room = epptr() - pptr();
    if (count <= room) {
      std::char_traits<char>::copy(pptr(), data, static_cast<std::size_t>(count));
      pbump(static_cast<int>(count));
    } else {
      // Large writes bypass the put area, as a file buffer's do.
      discarded_ += static_cast<std::uint64_t>(pptr() - pbase() + count);
      setp(area_.data(), area_.data() + area_.size());
      benchmark::DoNotOptimize(data);
    }
    return count;
  }

 private:
  std::array<char, 8192> area_{};
  std::uint64_t discarded_ = 0;
};

template <void (*Writer)(std::ostream&, std::int32_t), std::int32_t kCardCount = 1000000>
void run_writer(benchmark::State& state) {
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    DiscardingBuffer buffer;
    std::ostream out(&buffer);
    Writer(out, kCardCount);
    bytes = buffer.bytes();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(std::int64_t{kCardCount} * state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

BENCHMARK(run_writer<strategy_batch::write_linear_strategy>)
    ->Name("linear/streaming")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_writer<strategy_batch::baseline::write_linear_strategy>)
    ->Name("linear/iostream_baseline")
    ->Unit(benchmark::kMillisecond);
// Ten million cards: most probabilities keep their spelled text for
// several cards, so this is the per-card cost of large files.
BENCHMARK(run_writer<strategy_batch::write_linear_strategy, 10000000>)
    ->Name("linear_10m/streaming")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_writer<strategy_batch::write_pure_strategy>)
    ->Name("pure/streaming")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_writer<strategy_batch::baseline::write_pure_strategy>)
    ->Name("pure/iostream_baseline")
    ->Unit(benchmark::kMillisecond);

// After the usual output, a table of nanoseconds per card (the minimum,
// median and maximum over the repetitions), throughput and speed-up over
// the iostream baseline of the same strategy (from the medians), from CPU
// time, and one of nanoseconds per number for the spellings.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) {
        continue;
      }
      const auto items = run.counters.find("items_per_second");
      const auto bytes = run.counters.find("bytes_per_second");
      if (items != run.counters.end()) {
        rates_[run.run_name.str()].push_back(
            {items->second.value, bytes != run.counters.end() ? bytes->second.value : 0.0});
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    print_writer_table();
    print_format_table();
  }

 private:
  struct Rates {
    double items;  // cards or numbers per second
    double bytes;  // per second
  };

  // The nanoseconds per item of each repetition, in order.
  static std::vector<double> nanoseconds(const std::vector<Rates>& rates) {
    std::vector<double> times;
    for (const Rates& rate : rates) {
      times.push_back(1e9 / rate.items);
    }
    std::sort(times.begin(), times.end());
    return times;
  }
  static double median(const std::vector<double>& sorted) {
    return sorted[(sorted.size() - 1) / 2];
  }
  static void print_spread(const std::vector<double>& sorted) {
    std::printf(" %.1f / %.1f / %.1f |", sorted.front(), median(sorted), sorted.back());
  }

  void print_format_table() const {
    std::printf(
        "\n| spelling one probability | ns per number (min / median / max) |\n|---|---:|\n");
    for (const char* name :
         {"format/kept_text", "format/spelled_afresh", "format/to_chars", "format/snprintf"}) {
      const auto rate = rates_.find(name);
      if (rate != rates_.end()) {
        std::printf("| %s |", name);
        print_spread(nanoseconds(rate->second));
        std::printf("\n");
      }
    }
  }

  void print_writer_table() const {
    std::printf(
        "\n| writer | ns per card (min / median / max) | MB/s | speed-up "
        "|\n|---|---:|---:|---:|\n");
    // The large linear file is compared per card with the baseline's
    // million cards, which is all the baseline can write in a run.
    const char* const strategies[][2] = {
        {"linear", "linear"}, {"linear_10m", "linear"}, {"pure", "pure"}};
    for (const auto& [strategy, baseline_strategy] : strategies) {
      const std::string name(strategy);
      const auto baseline = rates_.find(std::string(baseline_strategy) + "/iostream_baseline");
      for (const char* writer : {"/streaming", "/iostream_baseline"}) {
        const auto rate = rates_.find(name + writer);
        if (rate == rates_.end()) {
          continue;
        }
        const std::vector<double> times = nanoseconds(rate->second);
        const double bytes_per_item = rate->second.front().bytes / rate->second.front().items;
        std::printf("| %s%s |", strategy, writer);
        print_spread(times);
        std::printf(" %.0f |", bytes_per_item * 1e3 / median(times));
        if (baseline != rates_.end()) {
          std::printf(" %.1f |\n", median(nanoseconds(baseline->second)) / median(times));
        } else {
          std::printf(" |\n");
        }
      }
    }
  }

  std::map<std::string, std::vector<Rates>> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

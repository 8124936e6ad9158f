// Time per card and throughput of the two writers against the plain
// iostream baseline, all writing into a stream that discards its bytes.
#include <benchmark/benchmark.h>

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

constexpr std::int32_t kCardCount = 1000000;

template <void (*Writer)(std::ostream&, std::int32_t)>
void run_writer(benchmark::State& state) {
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    DiscardingBuffer buffer;
    std::ostream out(&buffer);
    Writer(out, kCardCount);
    bytes = buffer.bytes();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  // An inverted rate is seconds per card; counting cards in billions makes
  // it nanoseconds per card.
  state.counters["ns/card"] = benchmark::Counter(
      static_cast<double>(kCardCount) * static_cast<double>(state.iterations()) / 1e9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(run_writer<strategy_batch::write_linear_strategy>)
    ->Name("linear/streaming")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_writer<strategy_batch::baseline::write_linear_strategy>)
    ->Name("linear/iostream_baseline")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_writer<strategy_batch::write_pure_strategy>)
    ->Name("pure/streaming")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(run_writer<strategy_batch::baseline::write_pure_strategy>)
    ->Name("pure/iostream_baseline")
    ->Unit(benchmark::kMillisecond);

// Prints, after the usual table, how many times faster each streaming
// writer is than the baseline of the same strategy.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        cpu_ns_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* strategy : {"linear", "pure"}) {
      const auto fast = cpu_ns_.find(std::string(strategy) + "/streaming");
      const auto slow = cpu_ns_.find(std::string(strategy) + "/iostream_baseline");
      if (fast != cpu_ns_.end() && slow != cpu_ns_.end() && fast->second > 0) {
        std::printf("%s: streaming is %.1f times faster than the iostream baseline (CPU time)\n",
                    strategy, slow->second / fast->second);
      }
    }
  }

 private:
  std::map<std::string, double> cpu_ns_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

// Cost of spelling one probability: the writers' kept texts, and each value
// spelled afresh as the writers spell it when it is not kept, against
// std::to_chars and snprintf, over the values the linear strategy prints.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "linear_probabilities.hpp"
#include "text/probability_text.hpp"

namespace {

// The check-fold and bet-call values of a linear strategy for a million cards.
const std::vector<double>& linear_values() {
  static const std::vector<double> values = [] {
    constexpr std::int32_t kCards = 1000000;
    std::vector<double> result;
    result.reserve(2 * kCards);
    strategy_batch::testing::LinearProbabilities probabilities(kCards);
    for (std::int32_t card = 1; card < kCards; ++card) {
      result.push_back(probabilities.check_fold);
      result.push_back(probabilities.bet_call);
      probabilities.advance();
    }
    return result;
  }();
  return values;
}

template <typename Format>
void run_format(benchmark::State& state, Format format) {
  const std::vector<double>& values = linear_values();
  char text[32];
  for (auto _ : state) {
    for (const double value : values) {
      benchmark::DoNotOptimize(format(text, value));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(values.size()) * state.iterations());
}

// Each value after the one before it, as the writers spell them: the two
// probabilities of a card alternate in the list.
void format_kept(benchmark::State& state) {
  const std::vector<double>& values = linear_values();
  for (auto _ : state) {
    strategy_batch::KeptText kept[2] = {strategy_batch::spell_afresh(values[0]),
                                        strategy_batch::spell_afresh(values[1])};
    for (std::size_t i = 0; i < values.size(); ++i) {
      strategy_batch::update_text(kept[i & 1], values[i]);
      benchmark::DoNotOptimize(kept[i & 1].text);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(values.size()) * state.iterations());
}

void format_fresh(benchmark::State& state) {
  run_format(state, [](char* text, double value) {
    const strategy_batch::SplitText spelled = strategy_batch::spell_afresh(value).text;
    strategy_batch::store_split_text(text, spelled);
    return text + spelled.length;
  });
}

void format_to_chars(benchmark::State& state) {
  run_format(state, [](char* text, double value) {
    return std::to_chars(text, text + 32, value, std::chars_format::general, 6).ptr;
  });
}

void format_snprintf(benchmark::State& state) {
  run_format(state, [](char* text, double value) { return std::snprintf(text, 32, "%g", value); });
}

BENCHMARK(format_kept)->Name("format/kept_text")->Unit(benchmark::kMillisecond);
BENCHMARK(format_fresh)->Name("format/spelled_afresh")->Unit(benchmark::kMillisecond);
BENCHMARK(format_to_chars)->Name("format/to_chars")->Unit(benchmark::kMillisecond);
BENCHMARK(format_snprintf)->Name("format/snprintf")->Unit(benchmark::kMillisecond);

}  // namespace

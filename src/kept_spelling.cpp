#include "kept_spelling.hpp"

#include "probability_bounds.hpp"

namespace strategy_batch {
namespace {

// Finding the limit exactly costs about as much as spelling the value, so
// it pays from two values per text on; below that the next value is
// spelled anyway. The six digits of exponent x cover a width of 10^(x - 5).
bool worth_keeping(SixDigits rounded, double step) {
  constexpr double kDigitWidth[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5};
  return kDigitWidth[rounded.exponent + 4] > 2 * step;
}

// The six digits one unit above or below, across the change of decade;
// an exponent of -5 has left the range of six-digit rounding.
SixDigits digits_above(SixDigits digits) {
  return digits.digits == 999999 ? SixDigits{100000, digits.exponent + 1}
                                 : SixDigits{digits.digits + 1, digits.exponent};
}
SixDigits digits_below(SixDigits digits) {
  return digits.digits == 100000 ? SixDigits{999999, digits.exponent - 1}
                                 : SixDigits{digits.digits - 1, digits.exponent};
}

// The sixth digit of a digit text, and one unit of it.
constexpr unsigned kLastDigitShift = 40;
constexpr std::uint64_t kLastDigitUnit = std::uint64_t{1} << kLastDigitShift;

// The text of the digits one unit above or below those of `kept`: nine
// times in ten only the last digit changes.
template <Motion kMotion>
std::uint64_t neighbour_text(const KeptSpelling& kept, SixDigits next) {
  constexpr bool kRising = kMotion == Motion::rising;
  const auto last = static_cast<char>(kept.digit_text >> kLastDigitShift);
  if (next.exponent == kept.digits.exponent && last != (kRising ? '9' : '0')) {
    return kRising ? kept.digit_text + kLastDigitUnit : kept.digit_text - kLastDigitUnit;
  }
  return six_digit_text(next.digits);
}

// Takes on the text of `digits` and its limit.
void keep_digits(KeptSpelling& kept, TextChunk& text, SixDigits digits, std::uint64_t digit_text,
                 double limit, bool bounded) {
  text = append_char(six_digit_chunk_from_text(digit_text, digits.exponent), '\n');
  kept = {kept.step, limit, digits, digit_text, bounded};
}

}  // namespace

template <Motion kMotion>
void respell(KeptSpelling& kept, TextChunk& text, double value) {
  constexpr bool kRising = kMotion == Motion::rising;
  constexpr auto limit = kRising ? highest_double_rounding_to : lowest_double_rounding_to;
  if (kept.bounded) {
    // Past the bound of the old digits, so at or past the first double of
    // the next ones: it rounds to them if it is not past their bound too.
    const SixDigits next = kRising ? digits_above(kept.digits) : digits_below(kept.digits);
    if (next.exponent >= -4 && worth_keeping(next, kept.step)) {
      const double next_limit = limit(next);
      if (kRising ? value <= next_limit : value >= next_limit) {
        keep_digits(kept, text, next, neighbour_text<kMotion>(kept, next), next_limit, true);
        return;
      }
    }
  }
  if (!in_six_digit_range(value)) {
    // 0, and the few values below 1e-4: only the same value keeps the text.
    text = append_char(probability_chunk(value), '\n');
    kept = {kept.step, value, {}, 0, false};
    return;
  }
  const SixDigits digits = round_to_six_digits(value);
  const bool bounded = worth_keeping(digits, kept.step);
  keep_digits(kept, text, digits, six_digit_text(digits.digits), bounded ? limit(digits) : value,
              bounded);
}

template void respell<Motion::falling>(KeptSpelling&, TextChunk&, double);
template void respell<Motion::rising>(KeptSpelling&, TextChunk&, double);

}  // namespace strategy_batch

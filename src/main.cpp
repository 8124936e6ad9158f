// strategy_batch: reads eight cases of three integers from standard input
// and writes the strategy files poker.01.out to poker.08.out.
#include <cerrno>
#include <cstdio>
#include <iostream>

#include "strategy_batch.hpp"

namespace {

// std::cin reads through the C library's stdin, which keeps the error of a
// read that failed (a folder or a closed descriptor on standard input)
// apart from the end of the input.
int standard_input_error() {
  if (std::ferror(stdin) == 0) {
    return 0;
  }
  return errno != 0 ? errno : EIO;
}

}  // namespace

int main() {
  // Command-line arguments are ignored by design.
  return strategy_batch::run_cases(std::cin, std::cerr, standard_input_error) == 0 ? 0 : 1;
}

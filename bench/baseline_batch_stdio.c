/* The whole batch written in plain C stdio, for timing the tool's start-up
 * and small batches against it: fopen, fprintf with %g, fclose. Same case
 * table, input, files and bytes. */
#include <stdio.h>

static const char* const kFileNames[8] = {"poker.01.out", "poker.02.out", "poker.03.out",
                                          "poker.04.out", "poker.05.out", "poker.06.out",
                                          "poker.07.out", "poker.08.out"};

static void write_block(FILE* out, int card, double check_fold, double bet_call,
                        int with_probabilities, int last) {
  if (with_probabilities) {
    fprintf(out, "%d open: check %g\n%d check: bet %g\n%d bet: call %g\n%d check-bet: fold %g",
            card, check_fold, card, bet_call, card, bet_call, card, check_fold);
  } else {
    fprintf(out, "%d open: check \n%d check: bet \n%d bet: call \n%d check-bet: fold ", card, card,
            card, card);
  }
  if (!last) {
    fputc('\n', out);
  }
}

/* The probabilities as a C programmer writes them, rather than through the
 * tests' LinearProbabilities, which is C++: this program is what the tool
 * is timed against, and it stays plain C. */
static void write_strategy(FILE* out, int card_count, int with_probabilities) {
  double check_fold = 0.9;
  double bet_call = 0.1;
  if (card_count >= 2) {
    const double step = 0.9 / (double)(card_count - 1);
    for (int card = 1; card < card_count; ++card) {
      write_block(out, card, check_fold, bet_call, with_probabilities, 0);
      check_fold -= step;
      bet_call += step;
      if (check_fold < 0) {
        check_fold = 0;
      }
      if (bet_call > 1.0) {
        bet_call = 1.0;
      }
    }
  }
  write_block(out, card_count, check_fold, bet_call, with_probabilities, 1);
}

int main(void) {
  int card_count = 0;
  int ignored = 0;
  for (int i = 0; i < 8; ++i) {
    FILE* out = fopen(kFileNames[i], "w");
    if (scanf("%d", &card_count) == 1) {
      (void)(scanf("%d", &ignored) + scanf("%d", &ignored));
    }
    if (out != NULL) {
      write_strategy(out, card_count, i != 4);
      fclose(out);
    }
  }
  return 0;
}

Windows reads standard input as text: a Ctrl-Z byte ends the input, and the
cases after it keep the last card count read.

  $ . "$TRANSCRIPT_HELPERS/counts.sh"
  $ printf '5 0 0 \032 0 0 3 0 0 4 0 0' | strategy_batch
  $ counts
  5 5 5 5 5 5 5 5

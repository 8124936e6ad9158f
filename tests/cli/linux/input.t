A Ctrl-Z byte is no number on Linux: it stops the reading as a letter does.

  $ . "$TRANSCRIPT_HELPERS/counts.sh"
  $ export LC_ALL="$TRANSCRIPT_LOCALE"
  $ printf '5 0 0 \032 0 0 3 0 0 4 0 0' | strategy_batch
  $ counts
  5 0 0 0 0 0 0 0

The error lines in the words of Windows' C library, as the tool prints them
under Wine when a POSIX shell makes the redirections: standard error is a
text stream, with a carriage return before each newline.

  $ . "$TRANSCRIPT_HELPERS/counts.sh"
  $ mkdir poker.03.out
  $ printf '3 0 0 1 0 0 2 0 0 4 0 0' | strategy_batch
  strategy_batch: poker.03.out: Permission denied\r (esc)
  [1]
  $ rmdir poker.03.out && counts
  3 1 4 4 4 4 4
  $ mkdir folder && rm poker.0?.out
  $ strategy_batch < folder
  strategy_batch: standard input: Invalid argument\r (esc)
  [1]
  $ counts
  0 0 0 0 0 0 0 0
  $ strategy_batch <&-
  strategy_batch: standard input: Invalid argument\r (esc)
  [1]

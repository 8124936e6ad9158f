What happens to the eight files, whatever the platform.

  $ . "$TRANSCRIPT_HELPERS/counts.sh"

All eight are written, and nothing else, whatever the arguments: the tool
takes no options.

  $ printf '3 0 0' | strategy_batch --help -v poker.09.out
  $ echo $?
  0
  $ ls
  poker.01.out
  poker.02.out
  poker.03.out
  poker.04.out
  poker.05.out
  poker.06.out
  poker.07.out
  poker.08.out
  $ counts
  3 3 3 3 3 3 3 3

A longer file of the same name is replaced whole.

  $ head -c 100000 /dev/zero | tr '\0' x > poker.03.out
  $ printf '3 0 0' | strategy_batch
  $ cmp poker.01.out poker.03.out

Each file is emptied when its case starts, before its integers are read, so
the first file read as the input is empty.

  $ printf '3 0 0 4 0 0' > poker.01.out
  $ strategy_batch < poker.01.out
  $ counts
  0 0 0 0 0 0 0 0

Files of the same card count and strategy are the same bytes.

  $ printf '7 0 0 7 0 0' | strategy_batch
  $ cmp poker.01.out poker.08.out
  $ cmp -s poker.01.out poker.05.out
  [1]

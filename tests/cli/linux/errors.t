Each file that cannot be opened, written or closed gets one line on
standard error and makes the exit status 1; every other file is still
written in full.

  $ . "$TRANSCRIPT_HELPERS/counts.sh"

A folder in the way of a file:

  $ mkdir poker.03.out
  $ printf '3 0 0 1 0 0 2 0 0 4 0 0' | strategy_batch
  strategy_batch: poker.03.out: Is a directory
  [1]
  $ rmdir poker.03.out && counts
  3 1 4 4 4 4 4

A full device, for a file larger than any buffer, and for one so small
that only its close writes it:

  $ rm poker.0?.out && ln -s /dev/full poker.06.out
  $ printf '3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 200000 0 0 -1 0 0 12 0 0' | strategy_batch
  strategy_batch: poker.06.out: No space left on device
  [1]
  $ rm poker.0?.out && ln -s /dev/full poker.02.out
  $ printf '3 0 0 1 0 0 2 0 0 4 0 0 2 0 0 0 0 0 -1 0 0 12 0 0' | strategy_batch
  strategy_batch: poker.02.out: No space left on device
  [1]
  $ rm poker.02.out && counts
  3 2 4 2 0 -1 12

Every file on a full device, with the largest card count: each file stops
at its first write that fails. A tool that went on would spell two billion
cards a file for nothing; the limit of 20 s of CPU time stops it.

  $ for f in 01 02 03 04 05 06 07 08; do rm -f poker.$f.out; ln -s /dev/full poker.$f.out; done
  $ (ulimit -t 20; printf '2147483647 0 0' | strategy_batch)
  strategy_batch: poker.01.out: No space left on device
  strategy_batch: poker.02.out: No space left on device
  strategy_batch: poker.03.out: No space left on device
  strategy_batch: poker.04.out: No space left on device
  strategy_batch: poker.05.out: No space left on device
  strategy_batch: poker.06.out: No space left on device
  strategy_batch: poker.07.out: No space left on device
  strategy_batch: poker.08.out: No space left on device
  [1]
  $ rm poker.0?.out

A read of standard input that fails still writes all eight files, with the
card counts read before it, then adds one line:

  $ mkdir folder && rm -f poker.0?.out
  $ strategy_batch < folder
  strategy_batch: standard input: Is a directory
  [1]
  $ counts
  0 0 0 0 0 0 0 0
  $ strategy_batch <&-
  strategy_batch: standard input: Bad file descriptor
  [1]
  $ counts
  0 0 0 0 0 0 0 0

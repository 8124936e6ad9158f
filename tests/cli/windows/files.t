The files as Windows writes them: text files, with a carriage return before
each line feed, and no line end after the last line.

  $ printf '3 0 0' | strategy_batch
  $ cat poker.01.out
  1 open: check 0.9\r (esc)
  1 check: bet 0.1\r (esc)
  1 bet: call 0.1\r (esc)
  1 check-bet: fold 0.9\r (esc)
  2 open: check 0.45\r (esc)
  2 check: bet 0.55\r (esc)
  2 bet: call 0.55\r (esc)
  2 check-bet: fold 0.45\r (esc)
  3 open: check 0\r (esc)
  3 check: bet 1\r (esc)
  3 bet: call 1\r (esc)
  3 check-bet: fold 0 (no-eol)
  $ cat poker.05.out
  1 open: check \r (esc)
  1 check: bet \r (esc)
  1 bet: call \r (esc)
  1 check-bet: fold \r (esc)
  2 open: check \r (esc)
  2 check: bet \r (esc)
  2 bet: call \r (esc)
  2 check-bet: fold \r (esc)
  3 open: check \r (esc)
  3 check: bet \r (esc)
  3 bet: call \r (esc)
  3 check-bet: fold  (no-eol)

Sizes: a byte more for each line but the last, so 4 more a card than on
Linux: for 1,000 linear cards 100,259 + 3,999 bytes, for 10,000 pure ones
725,575 + 39,999.

  $ printf '1000 0 0 1000 0 0 1000 0 0 1000 0 0 10000 0 0 1000 0 0' | strategy_batch
  $ wc -c poker.01.out poker.05.out
  104258 poker.01.out
  765574 poker.05.out
  869832 total

The strategies as Linux writes them: lines that end in a line feed, and no
line end after the last line.

Cases 1 to 4 and 6 to 8 get the linear mixed strategy. Card 1 checks and
folds with 0.9 and bets and calls with 0.1, and each higher card moves
0.9 / (N - 1) from the one to the other.

  $ printf '3 0 0' | strategy_batch
  $ cat poker.01.out
  1 open: check 0.9
  1 check: bet 0.1
  1 bet: call 0.1
  1 check-bet: fold 0.9
  2 open: check 0.45
  2 check: bet 0.55
  2 bet: call 0.55
  2 check-bet: fold 0.45
  3 open: check 0
  3 check: bet 1
  3 bet: call 1
  3 check-bet: fold 0 (no-eol)

Case 5 gets the pure strategy: the same lines, each ending in the space
after its action.

  $ cat poker.05.out
  1 open: check 
  1 check: bet 
  1 bet: call 
  1 check-bet: fold 
  2 open: check 
  2 check: bet 
  2 bet: call 
  2 check-bet: fold 
  3 open: check 
  3 check: bet 
  3 bet: call 
  3 check-bet: fold  (no-eol)

The probabilities are sums of the step, bounded to [0, 1], so the rounding
residue of the sum shows on the last card.

  $ printf '7 0 0 4 0 0 12 0 0' | strategy_batch
  $ cat poker.01.out
  1 open: check 0.9
  1 check: bet 0.1
  1 bet: call 0.1
  1 check-bet: fold 0.9
  2 open: check 0.75
  2 check: bet 0.25
  2 bet: call 0.25
  2 check-bet: fold 0.75
  3 open: check 0.6
  3 check: bet 0.4
  3 bet: call 0.4
  3 check-bet: fold 0.6
  4 open: check 0.45
  4 check: bet 0.55
  4 bet: call 0.55
  4 check-bet: fold 0.45
  5 open: check 0.3
  5 check: bet 0.7
  5 bet: call 0.7
  5 check-bet: fold 0.3
  6 open: check 0.15
  6 check: bet 0.85
  6 bet: call 0.85
  6 check-bet: fold 0.15
  7 open: check 0
  7 check: bet 1
  7 bet: call 1
  7 check-bet: fold 0 (no-eol)
  $ tail -n 4 poker.02.out
  4 open: check 1.11022e-16
  4 check: bet 1
  4 bet: call 1
  4 check-bet: fold 1.11022e-16 (no-eol)
  $ tail -n 4 poker.03.out
  12 open: check 2.22045e-16
  12 check: bet 1
  12 bet: call 1
  12 check-bet: fold 2.22045e-16 (no-eol)

A card count of 1 or less writes one block, for that label, with the first
card's probabilities, down to the smallest 32-bit count.

  $ printf '1 0 0 0 0 0 -1 0 0 -2147483648 0 0 -7 0 0' | strategy_batch
  $ cat poker.01.out
  1 open: check 0.9
  1 check: bet 0.1
  1 bet: call 0.1
  1 check-bet: fold 0.9 (no-eol)
  $ cat poker.02.out
  0 open: check 0.9
  0 check: bet 0.1
  0 bet: call 0.1
  0 check-bet: fold 0.9 (no-eol)
  $ cat poker.03.out
  -1 open: check 0.9
  -1 check: bet 0.1
  -1 bet: call 0.1
  -1 check-bet: fold 0.9 (no-eol)
  $ cat poker.04.out
  -2147483648 open: check 0.9
  -2147483648 check: bet 0.1
  -2147483648 bet: call 0.1
  -2147483648 check-bet: fold 0.9 (no-eol)
  $ cat poker.05.out
  -7 open: check 
  -7 check: bet 
  -7 bet: call 
  -7 check-bet: fold  (no-eol)

Sizes: a pure file takes 57 bytes a card and 4 a digit of its label, less
the last line feed: for 10,000 cards, 570,000 + 4 * 38,894 - 1 bytes.

  $ printf '1000 0 0 1000 0 0 1000 0 0 1000 0 0 10000 0 0 1000 0 0' | strategy_batch
  $ wc -c poker.01.out poker.05.out
  100259 poker.01.out
  725575 poker.05.out
  825834 total

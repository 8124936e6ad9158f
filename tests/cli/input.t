How the card count of each case follows from the integers on standard
input; counts (counts.sh) prints the eight card counts in case order.

  $ . "$TRANSCRIPT_HELPERS/counts.sh"

The rules hold whatever locale the environment names: the suite runs this
file in the C locale and in two whose numbers take a comma or a full stop,
de_DE.UTF-8 and en_US.UTF-8.

  $ export LC_ALL="$TRANSCRIPT_LOCALE"

Every input here writes a few kB. A tool that misread one as a card count
near 2^31 would write terabytes; the limit of 10 MB a file stops it at once.

  $ ulimit -f 20000

One case per line, as in the example input; any white space separates.

  $ printf '3 0 0\n1 0 0\n2 0 0\n4 0 0\n2 0 0\n0 0 0\n-1 0 0\n12 0 0\n' | strategy_batch
  $ counts
  3 1 2 4 2 0 -1 12
  $ printf '3 0 0\r\n1 0 0\r\n2 0 0\r\n4 0 0\r\n2 0 0\r\n0 0 0\r\n-1 0 0\r\n12 0 0\r\n' | strategy_batch
  $ counts
  3 1 2 4 2 0 -1 12
  $ printf '\t1\n2\r\n3   4\v5 6\f7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24' | strategy_batch
  $ counts
  1 4 7 10 13 16 19 22

Only the first integer of a case counts, and nothing after the 24th is read.

  $ printf '3 -5 2147483647 3 8 9 3 1 1 3 0 0 3 3 3 3 7 7 3 4 4 3 9 9' | strategy_batch
  $ counts
  3 3 3 3 3 3 3 3
  $ printf '1 0 0 2 0 0 3 0 0 4 0 0 5 0 0 6 0 0 7 0 0 8 0 0 9 0 0 x y' | strategy_batch
  $ echo $?
  0
  $ counts
  1 2 3 4 5 6 7 8

Short input: the cases after it keep the last card count read, and the
integers start at 0.

  $ printf '5 7 9' | strategy_batch
  $ counts
  5 5 5 5 5 5 5 5
  $ printf '2 0 0 3 0 0 4 0 0' | strategy_batch
  $ counts
  2 3 4 4 4 4 4 4
  $ printf '' | strategy_batch
  $ counts
  0 0 0 0 0 0 0 0

A token that no number starts with reads as 0 and stops the reading: the
case being read and every later case keep the card count held then.

  $ printf '4 0 0 x 0 0 6 0 0' | strategy_batch
  $ counts
  4 0 0 0 0 0 0 0
  $ printf '4 0 0 7 x 0 6 0 0' | strategy_batch
  $ counts
  4 7 7 7 7 7 7 7
  $ printf '2 0 0 - 0 0' | strategy_batch
  $ counts
  2 0 0 0 0 0 0 0
  $ printf '2 0 0 . 0 0' | strategy_batch
  $ counts
  2 0 0 0 0 0 0 0

A number stops at the first character that cannot continue it, and the
rest stops the reading.

  $ printf '3.7 0 0 5 0 0' | strategy_batch
  $ counts
  3 3 3 3 3 3 3 3
  $ printf '12abc 0 0 5 0 0' | strategy_batch
  $ counts
  12 12 12 12 12 12 12 12

A comma or a full stop stops a number too, even where the locale writes
decimals with it (2,5 in de_DE) or groups digits with it (1.001 in de_DE,
1,001 in en_US).

  $ printf '2,5 0 0 4 0 0' | strategy_batch
  $ counts
  2 2 2 2 2 2 2 2
  $ printf '1.001 0 0 5 0 0' | strategy_batch
  $ counts
  1 1 1 1 1 1 1 1
  $ printf '3 0 0 1,001 0 0 5 0 0' | strategy_batch
  $ counts
  3 1 1 1 1 1 1 1

A number outside the 32-bit range reads as the nearest bound and stops the
reading. (Above the range the bound is 2147483647, whose files would take
terabytes; the tests read that one in memory.)

  $ printf '2 0 0 -99999999999 0 0 5 0 0' | strategy_batch
  $ counts
  2 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648 -2147483648
  $ printf '6 99999999999 0 5 0 0' | strategy_batch
  $ counts
  6 6 6 6 6 6 6 6

Text with a byte-order mark reads as no number at all; UTF-16 without one
reads as its first digit when little-endian, and as no number when
big-endian.

  $ printf '\357\273\2773 0 0\n' | strategy_batch
  $ counts
  0 0 0 0 0 0 0 0
  $ printf '\377\3763\000 \0000\000 \0000\000\n\000' | strategy_batch
  $ counts
  0 0 0 0 0 0 0 0
  $ printf '3\000 \0000\000 \0000\000\n\000' | strategy_batch
  $ counts
  3 3 3 3 3 3 3 3
  $ printf '\0003\000 \0000\000 \0000\000\n' | strategy_batch
  $ counts
  0 0 0 0 0 0 0 0

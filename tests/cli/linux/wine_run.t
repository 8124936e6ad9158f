cmake/wine_run runs a Windows program under Wine, and once more only when it
failed with the line that a Wine client prints when it loses its server as
it exits. Stand-ins for Wine's commands on the PATH show what it does: this
wine counts its runs, prints its input, and fails as the program it is
given says.

  $ runner="$TRANSCRIPT_HELPERS/../../cmake/wine_run"
  $ mkdir bin
  $ printf '#!/bin/sh\n[ "$1" = -k ] && exit 1\nexit 0\n' >bin/wineserver
  $ printf '#!/bin/sh\nexit 0\n' >bin/wineboot
  $ cat >bin/wine <<'END'
  > #!/bin/sh
  > [ "$1" = cmd ] && exit 0
  > run=$(($(cat runs 2>/dev/null || echo 0) + 1))
  > echo "$run" >runs
  > [ "$1" = emptying.exe ] || echo "run $run of $1: $(cat)"
  > case "$1" in
  > flaky.exe) [ "$run" -gt 1 ] || { echo "wine client error:0: write: Bad file descriptor" >&2; exit 1; } ;;
  > failing.exe) echo "the program's own failure" >&2; exit 3 ;;
  > emptying.exe) : >cases.txt; echo "then: $(cat)" ;;
  > esac
  > END
  $ chmod +x bin/*
  $ PATH="$PWD/bin:$PATH"

A run that fails with the client error is run once more, with its input
given again, and only the second run's output reaches the caller, with its
status. The prefix's log notes it.

  $ printf 'the cases' | "$runner" "$PWD/prefix" flaky.exe; echo "status $?"
  run 2 of flaky.exe: the cases
  status 0
  $ cat prefix.log
  wine_run: status 1 with a wine client error, run again: flaky.exe

A file as input is read by the program itself, as without the runner: a
program that empties it first reads nothing. A second run reads the file
again from its start.

  $ echo 'a file of cases' >cases.txt
  $ rm runs
  $ "$runner" "$PWD/prefix" emptying.exe <cases.txt
  then: 
  $ echo 'a file of cases' >cases.txt
  $ rm runs
  $ "$runner" "$PWD/prefix" flaky.exe <cases.txt
  run 2 of flaky.exe: a file of cases

A failure of the program's own is not run again.

  $ rm runs
  $ "$runner" "$PWD/prefix" failing.exe <cases.txt; echo "status $?"
  run 1 of failing.exe: a file of cases
  the program's own failure
  status 3
  $ cat runs
  1
  $ tail -n 1 prefix.log
  wine_run: status 3, 64 bytes of output: failing.exe

Nothing is written outside the prefix and the three names beside it, and
--end with no server running ends well and makes nothing.

  $ ls -A
  bin
  cases.txt
  prefix
  prefix.lock
  prefix.log
  prefix.tmp
  runs
  $ ls -A prefix.tmp
  $ "$runner" "$PWD/other" --end; echo "status $?"
  status 0
  $ ls -A | grep -c other
  0
  [1]

Since the runner retries only Wine's own failure, no test preset runs a
failed test again.

  $ grep -c '"repeat"' "$TRANSCRIPT_HELPERS/../../CMakePresets.json"
  0
  [1]

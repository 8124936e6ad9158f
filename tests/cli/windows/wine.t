Wine's own processes (its server, services.exe, explorer.exe and the rest)
live on after the program that started them. None of them holds what a
command prints, or what they print later would land in the output of a
later command: cmake/wine_run starts them with the prefix's log as their
output.

  $ printf '1 0 0' | strategy_batch >printed.txt 2>&1
  $ for fd in /proc/[0-9]*/fd/[012]; do
  >   [ "$(readlink "$fd" 2>/dev/null)" = "$PWD/printed.txt" ] && echo "$fd holds it"
  > done
  [1]
  $ cat printed.txt

# The checks of .ci/run that count or compare, as functions, so that
# tests/checks_test.py can show each refusing the faults it is there for.
# Sourced by bash; each fails with one line that says what differs.
layout_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# check_installed PREFIX: the files that an install puts down under its
# prefix, after each install of .ci/run (the full tree and what uninstall
# leaves are tests/cli/linux/install.t's).
check_installed() {
  local prefix="$1" file
  for file in bin/strategy_batch share/man/man1/strategy_batch.1.gz \
    share/doc/strategy-batch/copyright share/doc/strategy-batch/changelog.gz; do
    if [[ ! -f "$prefix/$file" ]]; then
      echo "ci: the install into $prefix lacks $file"
      return 1
    fi
  done
  if [[ ! -x "$prefix/bin/strategy_batch" ]]; then
    echo "ci: $prefix/bin/strategy_batch is not executable"
    return 1
  fi
  if ! cmp "$layout_source/examples/cases.txt" "$prefix/share/doc/strategy-batch/examples/cases.txt"; then
    echo "ci: the install into $prefix lacks the example input, or holds another"
    return 1
  fi
}

# check_two_commands FILE: the Quick start's commands, one a line, as
# transcripts.py prints them from the README: exactly two.
check_two_commands() {
  local count
  count="$(grep -c . "$1" || true)"
  if [[ "$count" != 2 ]] || [[ "$(wc -l <"$1")" != 2 ]]; then
    echo "ci: the Quick start has $count commands, not two"
    return 1
  fi
}

# check_crlf_text FILE: a text file of the Windows zip, each of whose lines
# ends with a carriage return and a line feed, the last one too.
check_crlf_text() {
  local lines ended
  lines="$(wc -l <"$1")" ended="$(grep -c $'\r$' "$1" || true)"
  if [[ "$lines" == 0 || "$ended" != "$lines" ]] || [[ -n "$(tail -c 1 "$1")" ]]; then
    echo "ci: $1: $ended of its lines end with CR LF, of $lines line feeds"
    return 1
  fi
}

# The files that an install puts down under its prefix, which .ci/run
# checks after each of its installs (the full tree and what uninstall
# leaves are tests/cli/linux/install.t's). Sourced by bash:
#   check_installed PREFIX
# fails, naming the first file that is missing or differs.
layout_source="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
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

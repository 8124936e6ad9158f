# Sourced by the benchmark scripts. Prints the input of a batch with card
# count $1 in the cases listed after it and one card in every other case:
# `cases_input 1000000 1 5` gives cases 1 and 5 a million cards.
cases_input() {
  local count="$1" case
  shift
  for case in 1 2 3 4 5 6 7 8; do
    if [[ " $* " == *" $case "* ]]; then printf '%s 0 0 ' "$count"; else printf '1 0 0 '; fi
  done
}

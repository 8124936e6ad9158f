# Sourced by pinned.t. `pinned INPUT` runs the tool on INPUT and prints each
# file's size and SHA-256 sum, of its lines with line feeds; then each file
# that is not the one the game's rules give, with its card count and first
# differing line.
with_line_feeds() {
  if [ "$TRANSCRIPT_LINE_END" = crlf ]; then sed 's/\r$//' "$1"; else cat "$1"; fi
}
pinned() {
  rm -f poker.0?.out
  printf '%s' "$1" | strategy_batch || echo "exit status $?"
  for f in poker.0?.out; do
    echo "$(with_line_feeds "$f" | wc -c) $(with_line_feeds "$f" | sha256sum | cut -d ' ' -f 1) $f"
  done
  python3 "$TRANSCRIPT_HELPERS/pinned_sums.py" --first-difference "$1"
}

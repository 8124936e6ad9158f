# Sourced by the transcripts: `counts` prints the eight card counts in case
# order. Each file's last line starts with its card count, the label of its
# last card (a count of 1 or less writes the one block of that label).
counts() { for f in poker.0?.out; do tail -n 1 "$f" | cut -d ' ' -f 1; done | paste -s -d ' ' -; }

// The floor under writing a strategy file: the same bytes, already in
// memory, written to a new file the way the tool writes them, through a
// file stream in the same pieces (the whole blocks that fill its 1 MiB
// buffer, then the rest). Prints the milliseconds from the open to the end
// of the close.
// Usage: write_floor SOURCE TARGET
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: write_floor SOURCE TARGET\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The tool's large buffer; a piece ends at the first end of a block (every
  // fourth newline) at or past it, as the tool flushes, and the last piece
  // at the end of the file.
  constexpr std::size_t kBuffer = std::size_t{1024} * 1024;
  std::vector<std::size_t> piece_ends;
  std::size_t newlines = 0;
  for (std::size_t i = 0, piece = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && ++newlines % 4 == 0 && i + 1 - piece >= kBuffer) {
      piece = i + 1;
      piece_ends.push_back(piece);
    }
  }
  piece_ends.push_back(bytes.size());

  const auto start = std::chrono::steady_clock::now();
  std::ofstream out(argv[2]);
  std::size_t piece = 0;
  for (const std::size_t piece_end : piece_ends) {
    out.write(bytes.data() + piece, static_cast<std::streamsize>(piece_end - piece));
    piece = piece_end;
  }
  out.close();
  const auto end = std::chrono::steady_clock::now();
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(end - start).count());
  return 0;
}

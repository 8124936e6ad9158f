// The floor under writing the tool's files: the same files, of the same
// sizes, written in the tool's pieces through a file stream, from one
// buffer of the tool's size that stays in cache, so that all that is left
// is the cost of the writes themselves. The pieces come from a plan made
// before any timing from files the tool wrote:
//   write_floor --plan FILE...   prints a plan line for each file: its name,
//                                then the size of each piece the tool hands
//                                the stream (the whole blocks that fill its
//                                1 MiB buffer, then the rest);
//   write_floor PLAN             writes those files into the current folder.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "strategy_file.hpp"
#include "strategy_writers.hpp"

namespace {

// The tool's large buffer, and the room it keeps for the block that crosses
// its end.
constexpr std::size_t kBuffer = strategy_batch::kLargeCapacity;
constexpr std::size_t kRoom = strategy_batch::kBlockRoom;

// A piece ends at the first end of a block (every fourth newline) at or
// past the buffer's size, as the tool flushes, and the last at the end of
// the file.
int print_plan(int count, char** files) {
  for (int f = 0; f < count; ++f) {
    std::ifstream in(files[f], std::ios::binary);
    if (!in) {
      std::perror(files[f]);
      return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s", std::filesystem::path(files[f]).filename().string().c_str());
    std::size_t newlines = 0;
    std::size_t piece = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n' && ++newlines % 4 == 0 && i + 1 - piece >= kBuffer) {
        std::printf(" %zu", i + 1 - piece);
        piece = i + 1;
      }
    }
    std::printf(" %zu\n", bytes.size() - piece);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--plan") {
    return print_plan(argc - 2, argv + 2);
  }
  if (argc != 2) {
    std::fputs("usage: write_floor --plan FILE... | write_floor PLAN\n", stderr);
    return 2;
  }
  std::ifstream plan(argv[1]);
  // Text of the tool's kind, made once by copies that double what is
  // filled, so that the floor does no work a byte but its writes; every
  // piece is written from it.
  constexpr std::size_t kSize = kBuffer + kRoom;
  const std::unique_ptr<char[]> buffer(new char[kSize]);
  const std::string line = "1234567 check-bet: fold 0.123456\n";
  std::memcpy(buffer.get(), line.data(), line.size());
  for (std::size_t filled = line.size(); filled < kSize; filled *= 2) {
    std::memcpy(buffer.get() + filled, buffer.get(), std::min(filled, kSize - filled));
  }
  for (std::string entry; std::getline(plan, entry);) {
    std::istringstream fields(entry);
    std::string name;
    fields >> name;
    std::ofstream out(name);
    for (std::size_t size = 0; fields >> size;) {
      out.write(buffer.get(), static_cast<std::streamsize>(size));
    }
    out.close();
    if (!out) {
      std::perror(name.c_str());
      return 1;
    }
  }
  return 0;
}

// The floor under writing the tool's files: the same files, of the same
// sizes, written in the tool's pieces through a file stream, from one
// buffer as large as the largest piece that stays in cache, so that all
// that is left is the cost of the writes themselves. The pieces come from a plan made
// before any timing from files the tool wrote:
//   write_floor --plan FILE...   prints a plan line for each file: its name,
//                                then the size of each piece the tool hands
//                                the stream (its whole buffer of 1 MiB each
//                                time, then the rest);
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
#include <utility>
#include <vector>

#include "card_walk.hpp"
#include "strategy_writers.hpp"

namespace {

// The tool's buffer, which it hands to its stream whole when full.
constexpr std::size_t kBuffer = strategy_batch::kBufferCapacity;

// Every piece is the buffer's capacity but the last, which ends the file.
int print_plan(int count, char** files) {
  for (int f = 0; f < count; ++f) {
    std::ifstream in(files[f], std::ios::binary);
    if (!in) {
      std::perror(files[f]);
      return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s", std::filesystem::path(files[f]).filename().string().c_str());
    std::size_t piece = 0;
    for (; bytes.size() - piece > kBuffer; piece += kBuffer) {
      std::printf(" %zu", kBuffer);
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
  // The plan, read whole before any file is written.
  std::ifstream plan_file(argv[1]);
  std::vector<std::pair<std::string, std::vector<std::size_t>>> plan;
  std::size_t largest = 0;
  for (std::string entry; std::getline(plan_file, entry);) {
    std::istringstream fields(entry);
    plan.emplace_back();
    fields >> plan.back().first;
    for (std::size_t size = 0; fields >> size;) {
      plan.back().second.push_back(size);
      largest = std::max(largest, size);
    }
  }
  // Text of the tool's kind, as much as the largest piece takes (the tool
  // too takes its large buffer only for a large file), made once by copies
  // that double what is filled, so that the floor does no work a byte but
  // its writes; every piece is written from it.
  const std::unique_ptr<char[]> buffer(new char[largest + 1]);
  const std::string line = "1234567 check-bet: fold 0.123456\n";
  for (std::size_t filled = 0; filled < largest;) {
    const std::size_t length =
        filled == 0 ? std::min(line.size(), largest) : std::min(filled, largest - filled);
    std::memcpy(buffer.get() + filled, filled == 0 ? line.data() : buffer.get(), length);
    filled += length;
  }
  for (const auto& [name, sizes] : plan) {
    std::ofstream out(name);
    for (const std::size_t size : sizes) {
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

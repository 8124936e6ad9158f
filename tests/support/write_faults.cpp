// Loaded into the tool with LD_PRELOAD: counts the calls that write or
// close one of the strategy files and makes one of them go wrong.
//   STRATEGY_BATCH_FAULT_LOG   a file that gets one line per counted call:
//                              its number, the call and the file's name;
//   STRATEGY_BATCH_FAULT_CALL  the number of the call to fault (from 1);
//   STRATEGY_BATCH_FAULT       what it does: "enospc" or "eio" fail it with
//                              that error, "eintr" fails it as interrupted
//                              before anything is written, "partial" writes
//                              half of its bytes (at least one), "full" fails
//                              it and every later write to the same file with
//                              ENOSPC, as a full disk does, and interrupts
//                              that file's close (EINTR), "noerror" fails
//                              it and leaves errno at 0, as no system call
//                              does but a library might.
// A close that is faulted still closes the file, as a real one does.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <typename Function>
Function next_definition(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteCall = ssize_t (*)(int, const void*, size_t);
using WritevCall = ssize_t (*)(int, const struct iovec*, int);
using CloseCall = int (*)(int);
using FcloseCall = int (*)(FILE*);

WriteCall real_write() {
  static const auto call = next_definition<WriteCall>("write");
  return call;
}

enum class Fault { none, enospc, eio, eintr, partial, full, noerror };

struct Plan {
  long call = 0;
  Fault fault = Fault::none;
  int log = -1;
};

const Plan& plan() {
  static const Plan loaded = [] {
    Plan result;
    if (const char* call = std::getenv("STRATEGY_BATCH_FAULT_CALL")) {
      result.call = std::atol(call);
    }
    const std::string fault =
        std::getenv("STRATEGY_BATCH_FAULT") ? std::getenv("STRATEGY_BATCH_FAULT") : "";
    result.fault = fault == "enospc"    ? Fault::enospc
                   : fault == "eio"     ? Fault::eio
                   : fault == "eintr"   ? Fault::eintr
                   : fault == "partial" ? Fault::partial
                   : fault == "full"    ? Fault::full
                   : fault == "noerror" ? Fault::noerror
                                        : Fault::none;
    if (const char* log = std::getenv("STRATEGY_BATCH_FAULT_LOG")) {
      result.log = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    return result;
  }();
  return loaded;
}

// The name of the strategy file open on `fd`, or empty for anything else.
std::string strategy_file_on(int fd) {
  char link[64];
  char target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, target, sizeof target - 1);
  if (length <= 0) {
    return {};
  }
  const std::string path(target, static_cast<std::size_t>(length));
  const std::string name = path.substr(path.rfind('/') + 1);
  return name.rfind("poker.", 0) == 0 ? name : std::string();
}

// Counts a call on `fd` if it touches a strategy file and returns the fault
// it must take.
Fault count_call(int fd, const char* call) {
  const std::string name = strategy_file_on(fd);
  if (name.empty()) {
    return Fault::none;
  }
  static long calls = 0;
  ++calls;
  if (plan().log >= 0) {
    const std::string line = std::to_string(calls) + " " + call + " " + name + "\n";
    real_write()(plan().log, line.data(), line.size());
  }
  // The file that a "full" fault has filled, from its call on.
  static std::string full_file;
  if (calls == plan().call) {
    if (plan().fault != Fault::full) {
      return plan().fault;
    }
    full_file = name;
  }
  if (name != full_file) {
    return Fault::none;
  }
  return std::strcmp(call, "close") == 0 ? Fault::eintr : Fault::enospc;
}

int error_of(Fault fault) {
  switch (fault) {
    case Fault::enospc:
      return ENOSPC;
    case Fault::eio:
      return EIO;
    case Fault::noerror:
      return 0;
    default:
      return EINTR;
  }
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  const Fault fault = count_call(fd, "write");
  if (fault == Fault::partial && count > 1) {
    return real_write()(fd, bytes, count / 2);
  }
  if (fault != Fault::none && fault != Fault::partial) {
    errno = error_of(fault);
    return -1;
  }
  return real_write()(fd, bytes, count);
}

extern "C" ssize_t writev(int fd, const struct iovec* pieces, int count) {
  static const auto real = next_definition<WritevCall>("writev");
  const Fault fault = count_call(fd, "writev");
  if (fault == Fault::partial) {
    // The first half of the bytes, cut wherever it falls.
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) {
      total += pieces[i].iov_len;
    }
    std::size_t left = std::max<std::size_t>(total / 2, 1);
    std::vector<struct iovec> half;
    for (int i = 0; i < count && left > 0; ++i) {
      half.push_back({pieces[i].iov_base, std::min(left, pieces[i].iov_len)});
      left -= half.back().iov_len;
    }
    return real(fd, half.data(), static_cast<int>(half.size()));
  }
  if (fault != Fault::none) {
    errno = error_of(fault);
    return -1;
  }
  return real(fd, pieces, count);
}

extern "C" int close(int fd) {
  static const auto real = next_definition<CloseCall>("close");
  const Fault fault = count_call(fd, "close");
  const int result = real(fd);
  if (fault != Fault::none && fault != Fault::partial) {
    errno = error_of(fault);
    return -1;
  }
  return result;
}

// The C++ library closes a file stream with fclose, whose own close inside
// the C library cannot be interposed on.
extern "C" int fclose(FILE* stream) {
  static const auto real = next_definition<FcloseCall>("fclose");
  const Fault fault = count_call(fileno(stream), "close");
  const int result = real(stream);
  if (fault != Fault::none && fault != Fault::partial) {
    errno = error_of(fault);
    return EOF;
  }
  return result;
}

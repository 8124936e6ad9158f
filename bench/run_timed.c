/* Times one process from outside, as a whole: the clock is read right
 * before the fork and right after the wait, and nothing else runs between.
 * The child takes its standard input from a file and its working folder
 * before it executes the command; standard output goes to /dev/null.
 * Prints the wall milliseconds, the CPU milliseconds (user and system, from
 * the kernel's account of the child) and the peak resident memory in KiB.
 * Usage: run_timed [-i INPUT] [-C FOLDER] COMMAND [ARGUMENT...] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double milliseconds(struct timeval t) {
  return (double)t.tv_sec * 1e3 + (double)t.tv_usec / 1e3;
}

int main(int argc, char** argv) {
  const char* input = "/dev/null";
  const char* folder = ".";
  int first = 1;
  while (first + 1 < argc && argv[first][0] == '-' && argv[first][2] == '\0' &&
         (argv[first][1] == 'i' || argv[first][1] == 'C')) {
    if (argv[first][1] == 'i') {
      input = argv[first + 1];
    } else {
      folder = argv[first + 1];
    }
    first += 2;
  }
  if (first >= argc) {
    fputs("usage: run_timed [-i INPUT] [-C FOLDER] COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  struct timespec start;
  struct timespec end;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return 1;
  }
  if (child == 0) {
    const int in = open(input, O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(folder) != 0) {
      perror("run_timed");
      _exit(127);
    }
    execvp(argv[first], argv + first);
    perror(argv[first]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("wait4");
    return 1;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "run_timed: %s did not exit with status 0\n", argv[first]);
    return 1;
  }
  const double wall =
      (double)(end.tv_sec - start.tv_sec) * 1e3 + (double)(end.tv_nsec - start.tv_nsec) / 1e6;
  printf("%.3f %.3f %ld\n", wall, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
         usage.ru_maxrss);
  return 0;
}

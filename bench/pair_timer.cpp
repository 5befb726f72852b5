// Times two commands in alternating pairs and prints the median of the
// pairwise time ratios, so that the drift of a shared, noisy machine cancels.
// Usage: pair_timer RUNS STDIN_FILE -- COMMAND_A ARGS... -- COMMAND_B ARGS...
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Sample {
  double seconds = 0.0;
  long maxRssKib = 0;
};

// Runs the command once with standard input from `stdinPath` and its output discarded.
Sample runOnce(const std::vector<char*>& command, const char* stdinPath) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) std::exit(2);
  if (pid == 0) {
    const int in = ::open(stdinPath, O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(command[0], command.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (WIFEXITED(status) && WEXITSTATUS(status) >= 126) {
    std::fprintf(stderr, "pair_timer: cannot run %s\n", command[0]);
    std::exit(2);
  }
  return Sample{std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: pair_timer RUNS STDIN_FILE -- COMMAND_A ARGS... -- COMMAND_B ARGS...\n");
    return 64;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* stdinPath = argv[2];
  std::vector<char*> first;
  std::vector<char*> second;
  std::vector<char*>* filling = nullptr;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--") {
      filling = filling == nullptr ? &first : &second;
      continue;
    }
    if (filling != nullptr) filling->push_back(argv[i]);
  }
  if (first.empty() || second.empty()) return 64;
  first.push_back(nullptr);
  second.push_back(nullptr);
  std::vector<double> ratios;
  std::vector<double> timesA;
  std::vector<double> timesB;
  std::vector<double> rssA;
  std::vector<double> rssB;
  for (int i = 0; i < runs; ++i) {
    // Alternate which goes first, so neither always meets a warmer cache.
    Sample a;
    Sample b;
    if (i % 2 == 0) {
      a = runOnce(first, stdinPath);
      b = runOnce(second, stdinPath);
    } else {
      b = runOnce(second, stdinPath);
      a = runOnce(first, stdinPath);
    }
    ratios.push_back(a.seconds / b.seconds);
    timesA.push_back(a.seconds);
    timesB.push_back(b.seconds);
    rssA.push_back(static_cast<double>(a.maxRssKib));
    rssB.push_back(static_cast<double>(b.maxRssKib));
  }
  std::printf("ratio %.3f  (A %.3f ms, B %.3f ms; peak RSS A %.0f KiB, B %.0f KiB; %d pairs)\n", median(ratios),
              median(timesA) * 1e3, median(timesB) * 1e3, median(rssA), median(rssB), runs);
  return 0;
}

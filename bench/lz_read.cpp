// LZRead of a 10 MB file compressed for a disk, in the installer's 2048-byte blocks, beside
// Debian's msexpand expanding the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "win16/include/drive_map.h"
#include "win16/include/lzexpand.h"
#include "win16/lz/lz_compress.h"

namespace {

constexpr size_t kExpandedSize = 10 * 1024 * 1024;

// Program-like data: text runs and table-ish repeats mixed with noise, about 2:1 compressible.
const std::string& BenchDirectory() {
  // The static's initialiser runs once, so whichever benchmark comes first builds the file and
  // maps drive A:, and later calls only return the path.
  static std::string dir = [] {
    std::string path = std::filesystem::temp_directory_path() / "zorvadek-lz-bench";
    std::filesystem::create_directories(path);
    std::mt19937 random(11);
    std::vector<uint8_t> data;
    data.reserve(kExpandedSize);
    while (data.size() < kExpandedSize) {
      // One round in three adds 64 random bytes, the others a line of 24 to 26 bytes, so a little
      // over half the data is noise.
      if (random() % 3 == 0) {
        for (int i = 0; i < 64; ++i) data.push_back(static_cast<uint8_t>(random()));
      } else {
        std::string words = "MOV AX,[BP+" + std::to_string(random() % 64) + "] ; card " +
                            std::to_string(random() % 54) + "\r\n";
        data.insert(data.end(), words.begin(), words.end());
      }
    }
    // The last round can run past the size; the cut makes it exact, which the check in
    // LzReadBlocks relies on.
    data.resize(kExpandedSize);
    std::vector<uint8_t> packed = SzddCompress(data, 'e');
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anyone opens it.
    std::ofstream(path + "/BIG.EX_", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()),
               static_cast<std::streamsize>(packed.size()));
    SetDriveDirectory('A', path);
    return path;
  }();
  return dir;
}

void LzReadBlocks(benchmark::State& state) {
  BenchDirectory();
  char block[2048];
  for (auto _ : state) {
    OFSTRUCT info;
    char name[] = "A:\\BIG.EX_";
    HFILE file = LZOpenFile(name, &info, OF_READ);
    size_t total = 0;
    // LZRead returns 0 at the end and a negative code on an error; both stop the loop, and an
    // early stop shows as a short total.
    int got;
    while ((got = LZRead(file, block, sizeof block)) > 0) total += static_cast<size_t>(got);
    LZClose(file);
    if (total != kExpandedSize) state.SkipWithError("short expansion");
    benchmark::DoNotOptimize(block);
  }
  // Counts expanded bytes, not packed ones, in both benchmarks, so their rates compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kExpandedSize));
}
BENCHMARK(LzReadBlocks)->Unit(benchmark::kMillisecond);

void MsexpandSameFile(benchmark::State& state) {
  const std::string& dir = BenchDirectory();
  std::string in = dir + "/BIG.EX_";
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char program[] = "msexpand";
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("msexpand is not installed (Debian package mscompress)");
      posix_spawn_file_actions_destroy(&actions);
      return;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting puts the whole expansion inside the iteration and reaps the child.
    waitpid(pid, &status, 0);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kExpandedSize));
}
// The work is done in a child process, whose CPU time is not counted here, so wall time has to be
// the measure.
BENCHMARK(MsexpandSameFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

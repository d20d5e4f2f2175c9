// Cost of one durable set on the file store (WAL, synchronous=FULL: one fsync per set) and of a
// read. The store lives under the system temp directory; point TMPDIR at the disk to measure.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/sqlite_store.h"

namespace sw {
namespace {

class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sw_store_bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) directory_ = pattern;
    store_ = SqliteStore::Open(directory_);
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  SqliteStore& Store() { return *store_; }

 private:
  std::filesystem::path directory_;
  std::unique_ptr<SqliteStore> store_;
};

void BM_SqliteSetInt(benchmark::State& state) {
  ScratchStore scratch;
  int32_t value = 0;
  for (auto _ : state)
    scratch.Store().SetInt("best_score", ++value);
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMillisecond);

void BM_SqliteGetInt(benchmark::State& state) {
  ScratchStore scratch;
  scratch.Store().SetInt("best_score", 12);
  for (auto _ : state)
    benchmark::DoNotOptimize(scratch.Store().GetInt("best_score"));
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sw

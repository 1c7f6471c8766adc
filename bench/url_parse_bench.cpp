// Parsing speed over two corpora: every successful case of the web-platform-tests URL data,
// and the realistic links of realistic_links.cpp. Each iteration parses a whole corpus, each
// input against its base URL (parsed beforehand, outside the timed loop). Besides URLs/s and
// bytes/s, each benchmark reports the heap allocations per parse, counted by this program's
// own operator new.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "bench/realistic_links.h"
#include "tests/url/testdata.h"
#include "url/url.h"

namespace {

// How many times operator new has run in this process. The program's one piece of global
// state: replacing operator new is the only way to see the parser's allocations, and the
// benchmarks run on one thread.
std::size_t& allocation_count() {
  static std::size_t count = 0;
  return count;
}

}  // namespace

// None of the three is inlined: GCC would otherwise see malloc() or free() paired with the
// operator of the other side, and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocation_count();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using vornake::url::Url;

struct Input {
  std::string text;
  std::optional<Url> base;
};

void parse_all(benchmark::State& state, const std::vector<Input>& inputs) {
  std::size_t bytes = 0;
  for (const auto& input : inputs) bytes += input.text.size();
  const std::size_t allocations_before = allocation_count();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    for (const auto& input : inputs) {
      auto url = Url::parse(input.text, input.base ? &*input.base : nullptr);
      benchmark::DoNotOptimize(url);
    }
  }
  const auto parses = static_cast<double>(state.iterations()) * static_cast<double>(inputs.size());
  state.counters["URLs"] = benchmark::Counter(parses, benchmark::Counter::kIsRate);
  state.counters["allocs/URL"] =
      benchmark::Counter(static_cast<double>(allocation_count() - allocations_before) / parses);
  state.counters["bytes/URL"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(inputs.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
}

// The input, with its base parsed; nullopt when the base does not parse.
std::optional<Input> input_of(std::string text, const std::optional<std::string>& base) {
  Input input{.text = std::move(text), .base = std::nullopt};
  if (base) {
    auto parsed = Url::parse(*base);
    if (!parsed) return std::nullopt;
    input.base = std::move(*parsed);
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);

  std::vector<Input> realistic;
  for (const auto& link : vornake::bench::realistic_links()) {
    auto input = input_of(link.text, link.base);
    if (!input || !Url::parse(input->text, input->base ? &*input->base : nullptr)) {
      std::cerr << "a realistic link does not parse: " << link.text << '\n';
      return 1;
    }
    realistic.push_back(std::move(*input));
  }

  namespace testdata = vornake::url::testdata;
  std::vector<Input> conformance;
  const auto file = testdata::location();
  if (std::filesystem::exists(file)) {
    const auto cases = testdata::load(file);
    if (!cases) {
      std::cerr << cases.error() << '\n';
      return 1;
    }
    for (const auto& test : *cases) {
      if (test.failure) continue;
      if (auto input = input_of(test.input, test.base)) conformance.push_back(std::move(*input));
    }
    benchmark::RegisterBenchmark("url_parse/wpt_successful_cases", parse_all, conformance);
  } else {
    std::cout << "no URL test data at " << file << "; only the realistic links are measured\n";
  }
  benchmark::RegisterBenchmark("url_parse/realistic_links", parse_all, realistic);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

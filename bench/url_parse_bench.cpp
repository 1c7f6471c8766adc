// Parsing speed over every successful case of the web-platform-tests URL data: each iteration
// parses all of them, each against its base URL (parsed beforehand, outside the timed loop).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/url/testdata.h"
#include "url/url.h"

namespace {

using vornake::url::Url;

struct Input {
  std::string text;
  std::optional<Url> base;
};

void parse_all(benchmark::State& state, const std::vector<Input>& inputs) {
  std::size_t bytes = 0;
  for (const auto& input : inputs) bytes += input.text.size();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop
    for (const auto& input : inputs) {
      auto url = Url::parse(input.text, input.base ? &*input.base : nullptr);
      benchmark::DoNotOptimize(url);
    }
  }
  const auto iterations = static_cast<std::int64_t>(state.iterations());
  state.SetItemsProcessed(iterations * static_cast<std::int64_t>(inputs.size()));
  state.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  namespace testdata = vornake::url::testdata;
  const auto file = testdata::location();
  if (!std::filesystem::exists(file)) {
    std::cout << "no URL test data at " << file << "; nothing to measure\n";
    return 0;
  }
  const auto cases = testdata::load(file);
  if (!cases) {
    std::cerr << cases.error() << '\n';
    return 1;
  }

  std::vector<Input> inputs;
  for (const auto& test : *cases) {
    if (test.failure) continue;
    Input input{.text = test.input, .base = std::nullopt};
    if (test.base) {
      auto base = Url::parse(*test.base);
      if (!base) continue;
      input.base = std::move(*base);
    }
    inputs.push_back(std::move(input));
  }

  benchmark::RegisterBenchmark("url_parse/wpt_successful_cases", parse_all, inputs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

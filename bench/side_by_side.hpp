#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

// Every figure is a ratio of two timings taken in the same benchmark: each iteration runs the
// first side and then the second, so that both see the same machine state (caches, clock speed,
// other load), and the ratio of their totals is reported. scripts/bench reads the counters.
namespace orvane::bench {

using Clock = std::chrono::steady_clock;

// The time one call of `work` takes, as a duration.
template <class Work>
Clock::duration timed(Work&& work) {
  const auto start = Clock::now();
  work();
  return Clock::now() - start;
}

// Runs `first` then `second` in every iteration and reports the microseconds each took per
// iteration ("first_us", "second_us") and their ratio ("ratio"). Each side may time only part of
// its work by returning the duration it measured (a side that does untimed set-up first).
template <class First, class Second>
void sideBySide(benchmark::State& state, First&& first, Second&& second) {
  Clock::duration atFirst{}, atSecond{};
  for (auto _ : state) {
    atFirst += first();
    atSecond += second();
  }
  const auto micros = [&](Clock::duration total) {
    return std::chrono::duration<double, std::micro>(total).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["first_us"] = micros(atFirst);
  state.counters["second_us"] = micros(atSecond);
  state.counters["ratio"] = micros(atFirst) / micros(atSecond);
}

// A side that runs `work` `times` times and is timed as a whole.
template <class Work>
auto repeated(int times, Work work) {
  return [times, work]() mutable {
    return timed([&] {
      for (int i = 0; i < times; ++i) work();
    });
  };
}

}  // namespace orvane::bench

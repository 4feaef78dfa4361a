#pragma once
// Counts every allocation of the benchmark executable by replacing the global operator new.
// Include it in exactly one source file of an executable (each benchmark is one file).
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

namespace BenchAllocations {
inline std::atomic<long long> count{0};

// Allocations since `before`, per iteration of `state`.
inline benchmark::Counter PerIteration(const benchmark::State& state, long long before) {
    return benchmark::Counter(static_cast<double>(count.load() - before) / static_cast<double>(state.iterations()));
}
}  // namespace BenchAllocations

[[gnu::noinline]] inline void* CountedAlloc(std::size_t n) {
    BenchAllocations::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void CountedFree(void* p) noexcept { std::free(p); }

void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
// The nothrow forms too (std::stable_sort's buffer), so every pointer is freed the way it was made.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    BenchAllocations::count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

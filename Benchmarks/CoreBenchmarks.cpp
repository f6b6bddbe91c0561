/*
 * Times counting the graphemes of a label that mixes Chinese, a symbol, a flag and a combining
 * accent, and splitting a URI with user, port, escape, query and fragment.
 */
#include "foundation/Graphemes.h"
#include "foundation/UriComponents.h"

#include <benchmark/benchmark.h>

using namespace corvelle;

static void BM_GraphemeCount(benchmark::State& state) {
    const QString label = QStringLiteral("右 Command ⌘ 🇨🇳 e\u0301");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Graphemes::count(label));
    }
}
BENCHMARK(BM_GraphemeCount);

static void BM_UriSplit(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(UriComponents::split(u"https://user@Example.COM:8443/a/b%20c?q=1#top"));
    }
}
BENCHMARK(BM_UriSplit);

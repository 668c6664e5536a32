// Parsing the worst documents the size limit lets through: an object of as many keys as fit, one key
// written over and over, arrays nested as deep as allowed, one wide array, many small objects with
// a repeated key, and a cross-promotion catalogue of as many apps as fit. Each runs at a quarter of
// the limit and at the limit; the same bytes a second at both sizes is a cost linear in the size.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "platform/services/Json.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"

namespace {

constexpr std::size_t kLimit = services::JsonLimits{}.maxBytes;
constexpr std::size_t kDepth = services::JsonLimits{}.maxDepth;

// Pieces from `piece(i)`, joined by commas between `open` and `close`, while the text stays within
// `bytes`.
template <class Piece>
std::string Fill(std::size_t bytes, const char* open, const char* close, Piece piece) {
    std::string text = open;
    const std::size_t closing = std::string(close).size();
    for (std::size_t i = 0;; ++i) {
        const std::string next = (i == 0 ? "" : ",") + piece(i);
        if (text.size() + next.size() + closing > bytes) break;
        text += next;
    }
    return text + close;
}

// Keys sharing a long start, in an order that is not sorted, so that each comparison reads on.
std::string ManyKeys(std::size_t bytes) {
    const std::size_t keys = bytes / 24;
    return Fill(bytes, "{", "}",
                [keys](std::size_t i) { return "\"placement_" + std::to_string(i * 7919 % keys) + "\":0"; });
}

std::string OneKeyRepeated(std::size_t bytes) {
    return Fill(bytes, "{", "}", [](std::size_t i) { return "\"key\":" + std::to_string(i); });
}

std::string DeepArrays(std::size_t bytes) {
    const std::string deep = std::string(kDepth - 1, '[') + "0" + std::string(kDepth - 1, ']');
    return Fill(bytes, "[", "]", [&deep](std::size_t) { return deep; });
}

std::string WideArray(std::size_t bytes) {
    return Fill(bytes, "[", "]", [](std::size_t) { return std::string("0"); });
}

std::string SmallObjects(std::size_t bytes) {
    return Fill(bytes, "[", "]", [](std::size_t) { return std::string(R"({"a":0,"b":1,"a":2})"); });
}

void Parse(benchmark::State& state, std::string (*make)(std::size_t)) {
    const std::string text = make(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto document = services::JsonValue::Parse(text);
        if (!document) state.SkipWithError("the document was refused");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(Parse, ManyKeys, ManyKeys)->Arg(kLimit / 4)->Arg(kLimit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, OneKeyRepeated, OneKeyRepeated)
    ->Arg(kLimit / 4)
    ->Arg(kLimit)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, DeepArrays, DeepArrays)->Arg(kLimit / 4)->Arg(kLimit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, WideArray, WideArray)->Arg(kLimit / 4)->Arg(kLimit)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, SmallObjects, SmallObjects)
    ->Arg(kLimit / 4)
    ->Arg(kLimit)
    ->Unit(benchmark::kMillisecond);

// The catalogue's group among as many other groups as fit, then the group's own long list.
void BM_CataloguePackages(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    std::string text =
        Fill(bytes / 2, "{", "", [](std::size_t i) { return "\"Group_" + std::to_string(i) + "\":[]"; });
    text += Fill(bytes - text.size(), ",\"Group2\":[", "]}",
                 [](std::size_t i) { return "\"com.example.app" + std::to_string(i) + "\""; });
    for (auto _ : state) {
        auto packages = CrossPromotionServerController::CataloguePackages(text, "Group2", "com.example.app0");
        if (!packages) state.SkipWithError("the catalogue was refused");
        benchmark::DoNotOptimize(packages);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CataloguePackages)->Arg(kLimit / 4)->Arg(kLimit)->Unit(benchmark::kMillisecond);

}  // namespace

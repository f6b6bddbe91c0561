/*
 * Times one round trip of a settings document: decoding its bytes, validating the result and
 * encoding it again. The input is built once, before the timed loop, by encoding a configuration
 * filled in memory. The loop therefore touches no file, and each pass starts from the same bytes.
 */
#include "settings/SettingsDocument.h"

#include <benchmark/benchmark.h>

using namespace corvelle;

namespace {

// A full settings file: every slot filled and twenty application shortcuts with both chords.
QByteArray fullDocument() {
    Configuration config;
    for (std::size_t i = 0; i < config.slots.size(); ++i) {
        config.slots[i] = LaunchItem{QStringLiteral("应用 %1").arg(i),
                                     QStringLiteral("/usr/share/applications/app%1.desktop").arg(i),
                                     LaunchItem::Kind::application};
    }
    for (int i = 0; i < 20; ++i) {
        // The index serves as key code and as letter, so no two shortcuts share a key: 0 gives
        // code 0 with label "A", 19 gives code 19 with label "T".
        const std::uint16_t code = static_cast<std::uint16_t>(i);
        const QString label = QString(QChar(u'A' + i));
        config.applicationShortcuts.emplace_back(LaunchItem{QStringLiteral("App %1").arg(i),
                                                            QStringLiteral("/opt/app%1.desktop").arg(i),
                                                            LaunchItem::Kind::application},
                                                 KeyChord{ShortcutModifiers{3}, KeyInput{code, label}},
                                                 KeyChord{ShortcutModifiers{4}, KeyInput{code, label}});
    }
    return SettingsDocument::encode(config);
}

} // namespace

static void BM_SettingsDecodeValidateEncode(benchmark::State& state) {
    const QByteArray document = fullDocument();
    for (auto _ : state) {
        const Configuration config = SettingsDocument::decode(document).validated();
        benchmark::DoNotOptimize(SettingsDocument::encode(config));
    }
    // Reported beside the time, so that a slower run can be told from a larger document.
    state.counters["bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_SettingsDecodeValidateEncode)->Unit(benchmark::kMicrosecond);

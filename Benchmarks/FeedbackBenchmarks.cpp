#include "BenchmarkApplication.h"
#include "feedback/FeedbackArchive.h"
#include "feedback/FeedbackStore.h"
#include "feedback/ScreenshotProcessor.h"
#include "foundation/AtomicFile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <fstream>
#include <malloc.h>
#include <string>

using namespace corvelle;

namespace {

// A photograph's worth of detail: soft gradients, a fine texture and sensor noise.
QImage photograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(6000);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = static_cast<int>(random.bounded(25u)) - 12;
            const int texture = ((x / 7 + y / 5) % 9) * 3;
            line[x] =
                qRgb(qBound(0, 40 + x * 180 / width + texture + grain, 255),
                     qBound(0, 60 + y * 150 / height + grain, 255), qBound(0, 170 - texture + grain, 255));
        }
    }
    return image;
}

// A screenshot of a very wide desktop: flat panels, buttons and lines of text.
QImage screenshot(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(236, 238, 241));
    QPainter painter(&image);
    QRandomGenerator random(16000);
    for (int panel = 0; panel < 60; ++panel) {
        const QRect frame(
            static_cast<int>(random.bounded(width - 900)), static_cast<int>(random.bounded(height - 700)),
            600 + static_cast<int>(random.bounded(300u)), 400 + static_cast<int>(random.bounded(300u)));
        painter.fillRect(frame, QColor::fromHsv(static_cast<int>(random.bounded(360u)), 20, 250));
        painter.fillRect(frame.adjusted(0, 0, 0, 28 - frame.height()), QColor(60, 64, 72));
        for (int row = frame.top() + 44; row < frame.bottom() - 12; row += 18) {
            const int length =
                40 + static_cast<int>(random.bounded(static_cast<quint32>(frame.width() - 80)));
            painter.fillRect(QRect(frame.left() + 16, row, length, 9), QColor(40, 44, 52));
        }
    }
    return image;
}

QString written(const QTemporaryDir& folder, const QString& name, const QImage& image, const char* format,
                int quality) {
    const QString path = folder.filePath(name);
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    writer.write(image);
    return path;
}

// The resident and the peak resident memory of this process, in MiB.
std::pair<double, double> residentAndPeak() {
    std::ifstream status("/proc/self/status");
    double resident = 0;
    double peak = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            resident = std::stod(line.substr(6)) / 1024.0;
        } else if (line.rfind("VmHWM:", 0) == 0) {
            peak = std::stod(line.substr(6)) / 1024.0;
        }
    }
    return {resident, peak};
}

// Starts the peak anew from what is resident now, after the heap has given back what it holds unused, so
// that the next peak counts what the next conversion needs.
void resetPeak() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Converts the file over and over and records the most memory one conversion added at its peak.
void convert(benchmark::State& state, const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    double added = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double before = residentAndPeak().first;
        state.ResumeTiming();
        bytes = ScreenshotProcessor::jpeg(url).size();
        state.PauseTiming();
        added = std::max(added, residentAndPeak().second - before);
        state.ResumeTiming();
    }
    state.counters["peak_added_MB"] = added;
    state.counters["output_KB"] = static_cast<double>(bytes) / 1024.0;
}

const QTemporaryDir& folder() {
    static const QTemporaryDir made;
    return made;
}

} // namespace

// A 6000 x 4000 photograph from a camera. Goals: under 300 ms, under 150 MB added at the peak.
static void BM_ScreenshotFromJpegPhotograph(benchmark::State& state) {
    benchmarks::ensureApplication();
    static const QString path =
        written(folder(), QStringLiteral("photograph.jpg"), photograph(6000, 4000), "jpeg", 92);
    convert(state, path);
}
BENCHMARK(BM_ScreenshotFromJpegPhotograph)->Unit(benchmark::kMillisecond);

// A 16000 x 2500 PNG screenshot, the largest area accepted. Goals: under 2 s, under 150 MB added at the peak.
static void BM_ScreenshotFromWidePng(benchmark::State& state) {
    benchmarks::ensureApplication();
    static const QString path =
        written(folder(), QStringLiteral("wide.png"), screenshot(16000, 2500), "png", -1);
    convert(state, path);
}
BENCHMARK(BM_ScreenshotFromWidePng)->Unit(benchmark::kMillisecond);

namespace {

// An archive of 200 settled tickets with 20 messages each, a screenshot and diagnostics.
FeedbackArchive largeArchive() {
    FeedbackArchive archive;
    for (int t = 0; t < 200; ++t) {
        FeedbackTicket ticket{
            .id = QUuid::createUuid().toString(QUuid::WithoutBraces),
            .category = FeedbackCategory::problem,
            .body = QStringLiteral("轮盘在第二块屏幕上出现的位置偏离了指针，切换显示器排列后依旧如此。")
                        .repeated(4),
            .diagnostics =
                FeedbackDiagnostics{QStringLiteral("1.4.2"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"),
                                    QStringLiteral("x86_64")},
            .attachments = {{QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("截图-1.jpg"),
                             183214}},
            .status = QStringLiteral("reviewing"),
            .createdAt = 1767225600.0 + t * 3600,
            .updatedAt = 1767225600.0 + t * 3600 + 1800,
            .messages = {},
        };
        for (int m = 0; m < 20; ++m) {
            ticket.messages.push_back({QUuid::createUuid().toString(QUuid::WithoutBraces),
                                       m % 2 ? QStringLiteral("admin") : QStringLiteral("user"),
                                       QStringLiteral("补充一下复现步骤：先打开设置，再按下快捷键。"),
                                       ticket.createdAt + m * 60.25});
        }
        archive.records.push_back(
            {.ticket = std::move(ticket),
             .endpoint = QStringLiteral("https://feedback.example"),
             .pendingSubmission = false,
             .pendingMessage = std::nullopt,
             .draftMessage = t % 3 ? std::nullopt : std::optional(QStringLiteral("还没写完"))});
    }
    return archive;
}

// A store's collaborators on the folder; its client is made before the clock runs, like the program's at
// start.
FeedbackStore::Services storeServices(const QString& directory) {
    FeedbackStore::Services services;
    services.directory = directory;
    services.endpoint = QStringLiteral("https://feedback.example");
    return services;
}

const QString& archiveFolder() {
    static const QString made = [] {
        const QString directory = folder().filePath(QStringLiteral("Feedback"));
        AtomicFile::createDirectories(directory, 0700);
        AtomicFile::write(directory + QStringLiteral("/feedback.json"), largeArchive().encode(), 0600);
        return directory;
    }();
    return made;
}

} // namespace

// Reading feedback.json of 200 tickets with 20 messages each when the store is made. Goal: under 50 ms.
static void BM_FeedbackArchiveLoad(benchmark::State& state) {
    benchmarks::ensureApplication();
    const QString& directory = archiveFolder();
    std::size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FeedbackStore::Services services = storeServices(directory);
        state.ResumeTiming();
        auto store = std::make_unique<FeedbackStore>(std::move(services));
        state.PauseTiming();
        records = store->records().size();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["archive_KB"] =
        static_cast<double>(QFileInfo(directory + QStringLiteral("/feedback.json")).size()) / 1024.0;
}
BENCHMARK(BM_FeedbackArchiveLoad)->Unit(benchmark::kMillisecond);

// Writing the same archive atomically. Goal: under 50 ms.
static void BM_FeedbackArchiveSave(benchmark::State& state) {
    benchmarks::ensureApplication();
    FeedbackStore store(storeServices(archiveFolder()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.save());
    }
    state.counters["records"] = static_cast<double>(store.records().size());
}
BENCHMARK(BM_FeedbackArchiveSave)->Unit(benchmark::kMillisecond);

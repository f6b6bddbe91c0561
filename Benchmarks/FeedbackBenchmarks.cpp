#include "BenchmarkApplication.h"
#include "feedback/ScreenshotProcessor.h"

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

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

#include "AwaitTask.h"
#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TempDir.h"
#include "feedback/FeedbackFailure.h"
#include "feedback/FeedbackPrinters.h"
#include "feedback/ScreenshotProcessor.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <array>
#include <system_error>

#include <sys/stat.h>

namespace corvelle {
namespace {

const QString refusal = QStringLiteral("截图过大或无法读取，请选择 20 MB 以内的 PNG 或 JPEG 图片。");

QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

quint32 crc32(const QByteArray& bytes) {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> entries{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    quint32 c = 0xffffffffu;
    for (const char byte : bytes) {
        c = table[(c ^ static_cast<quint8>(byte)) & 0xff] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values) {
        result.append(static_cast<char>(value));
    }
    return result;
}

QByteArray bigEndian(quint32 value) {
    return bytes(
        {int(value >> 24) & 0xff, int(value >> 16) & 0xff, int(value >> 8) & 0xff, int(value) & 0xff});
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return bigEndian(static_cast<quint32>(data.size())) + type + data + bigEndian(crc32(type + data));
}

// The PNG with a chunk inserted before its last one (IEND).
QByteArray withChunk(QByteArray png, const QByteArray& type, const QByteArray& data) {
    png.insert(png.size() - 12, pngChunk(type, data));
    return png;
}

// A PNG of exactly the given length: the image padded with a private chunk that readers skip.
QByteArray pngOfLength(qsizetype length) {
    const QByteArray small = encoded(QImage(64, 48, QImage::Format_RGB32), "png");
    return withChunk(small, "paDd", QByteArray(length - small.size() - 12, 'p'));
}

// A PNG of its header alone, which declares the size; no pixels follow.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    QByteArray header = bigEndian(width) + bigEndian(height) + QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IEND", {});
}

// A one-pixel GIF.
const QByteArray gif =
    QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c000000000100010000"
                        "02024401003b");

// A JPEG with the EXIF orientation and a comment inserted after its first segment.
QByteArray withExifAndComment(QByteArray jpeg, quint16 orientation, const QByteArray& comment) {
    const QByteArray exif = QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24) +
                            bytes({orientation & 0xff, orientation >> 8, 0, 0}) + QByteArray(4, '\0');
    const auto segment = [](int marker, const QByteArray& payload) {
        const int length = int(payload.size()) + 2;
        return bytes({0xff, marker, length >> 8, length & 0xff}) + payload;
    };
    jpeg.insert(2, segment(0xe1, exif) + segment(0xfe, comment));
    return jpeg;
}

// The markers of a JPEG's segments before its image data.
QList<quint8> jpegMarkers(const QByteArray& jpeg) {
    QList<quint8> markers;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xff) {
        const quint8 marker = quint8(jpeg[at + 1]);
        markers.append(marker);
        if (marker == 0xda) {
            break;
        }
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return markers;
}

QImage decoded(const QByteArray& jpeg) {
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    return reader.read();
}

// Random colours in blocks of the given size, which a photograph's detail stands in for.
QImage noise(int width, int height, int block = 1) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(20260101);
    std::vector<quint32> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        if (y % block == 0) {
            for (int x = 0; x < width; ++x) {
                row[static_cast<std::size_t>(x)] = x % block == 0
                                                       ? 0xff000000u | (random.generate() & 0xffffff)
                                                       : row[static_cast<std::size_t>(x - 1)];
            }
        }
        std::copy(row.begin(), row.end(), reinterpret_cast<quint32*>(image.scanLine(y)));
    }
    return image;
}

class ScreenshotProcessorTest : public ::testing::Test {
protected:
    ScreenshotProcessorTest() { test::ensureGuiApplication(); }

    QString write(const QString& name, const QByteArray& bytes) const {
        const QString path = folder.file(name);
        test::writeFile(path, bytes);
        return path;
    }

    static QByteArray process(const QString& path) {
        return ScreenshotProcessor::jpeg(QUrl::fromLocalFile(path));
    }

    // The refusal's text, or an empty text when the file was converted.
    static QString refusedWith(const QUrl& url) {
        try {
            ScreenshotProcessor::jpeg(url);
        } catch (const FeedbackFailure& failure) {
            return failure.description();
        }
        return {};
    }
    static QString refusedWith(const QString& path) { return refusedWith(QUrl::fromLocalFile(path)); }

    test::TempDir folder;
};

TEST_F(ScreenshotProcessorTest, TheFileIsAtMost20MiB) {
    const QByteArray largest = pngOfLength(ScreenshotProcessor::maximumFileBytes);
    ASSERT_EQ(largest.size(), 20'971'520);
    const QByteArray jpeg = process(write(QStringLiteral("largest.png"), largest));
    EXPECT_EQ(decoded(jpeg).size(), QSize(64, 48));
    EXPECT_EQ(refusedWith(write(QStringLiteral("over.png"), pngOfLength(20'971'521))), refusal);
}

TEST_F(ScreenshotProcessorTest, OnlyARegularPngOrJpegFileWithinThePixelLimits) {
    // Images of one bit per pixel, whose full decoding would fit any limit of memory.
    const auto mono = [](int width, int height) {
        QImage image(width, height, QImage::Format_Mono);
        image.fill(1);
        return encoded(image, "png");
    };
    QBuffer gifBuffer;
    gifBuffer.setData(gif);
    gifBuffer.open(QIODevice::ReadOnly);
    ASSERT_EQ(QImageReader(&gifBuffer).format(), "gif");
    const QByteArray png = encoded(QImage(40, 30, QImage::Format_RGB32), "png");
    const QString valid = write(QStringLiteral("valid.png"), png);
    ASSERT_EQ(QFile::link(valid, folder.file(QStringLiteral("link.png"))), true);
    QDir(folder.path()).mkdir(QStringLiteral("folder.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file(QStringLiteral("fifo.png"))).constData(), 0600), 0);

    struct Case {
        const char* name;
        QString path;
        bool accepted;
    };
    const Case cases[] = {
        {"a PNG", valid, true},
        {"a PNG named .jpg", write(QStringLiteral("named.jpg"), png), true},
        {"a JPEG without an extension",
         write(QStringLiteral("photo"), encoded(QImage(40, 30, QImage::Format_RGB32), "jpeg")), true},
        {"a symbolic link to a PNG", folder.file(QStringLiteral("link.png")), false},
        {"a folder", folder.file(QStringLiteral("folder.png")), false},
        {"a FIFO, without waiting for a writer", folder.file(QStringLiteral("fifo.png")), false},
        {"a GIF named .png", write(QStringLiteral("moving.png"), gif), false},
        {"text named .png", write(QStringLiteral("notes.png"), "not an image at all"), false},
        {"an empty file", write(QStringLiteral("empty.png"), {}), false},
        {"a PNG cut after its header", write(QStringLiteral("cut.png"), png.first(40)), false},
        {"16000 x 1", write(QStringLiteral("16000.png"), mono(16000, 1)), true},
        {"16001 x 1", write(QStringLiteral("16001.png"), mono(16001, 1)), false},
        {"1 x 16001", write(QStringLiteral("tall.png"), mono(1, 16001)), false},
        {"16000 x 2501", write(QStringLiteral("area.png"), mono(16000, 2501)), false},
        {"8000 x 5001", write(QStringLiteral("8000.png"), mono(8000, 5001)), false},
        {"width 0", write(QStringLiteral("zero.png"), pngHeaderOnly(0, 10)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusedWith(c.path), c.accepted ? QString() : refusal);
    }
    EXPECT_EQ(refusedWith(QUrl(QStringLiteral("https://example.com/shot.png"))), refusal);

    // A file that is not there fails with the system's own error.
    try {
        ScreenshotProcessor::jpeg(QUrl::fromLocalFile(folder.file(QStringLiteral("missing.png"))));
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

TEST_F(ScreenshotProcessorTest, TheImageComesOutUprightWithoutTheSourcesMetadata) {
    // Red on the left, blue on the right, stored as it came off the sensor: orientation 6 turns it a quarter
    // clockwise, so red comes out on top.
    QImage sensor(400, 200, QImage::Format_RGB32);
    sensor.fill(Qt::blue);
    for (int y = 0; y < 200; ++y) {
        std::fill_n(reinterpret_cast<QRgb*>(sensor.scanLine(y)), 200, qRgb(255, 0, 0));
    }
    QImage tagged = sensor;
    tagged.setText(QStringLiteral("Description"), QStringLiteral("taken at 31.23N 121.47E"));
    tagged.setColorSpace(QColorSpace::DisplayP3);
    const QByteArray photo =
        withExifAndComment(encoded(tagged, "jpeg", 95), 6, "GPS 31.23N 121.47E, 2026-01-01 09:30");
    ASSERT_TRUE(jpegMarkers(photo).contains(0xe1));
    ASSERT_TRUE(jpegMarkers(photo).contains(0xe2));

    const QByteArray upright = process(write(QStringLiteral("portrait.jpg"), photo));
    const QImage image = decoded(upright);
    ASSERT_EQ(image.size(), QSize(200, 400));
    EXPECT_GT(qRed(image.pixel(100, 20)), 200);
    EXPECT_LT(qBlue(image.pixel(100, 20)), 60);
    EXPECT_GT(qBlue(image.pixel(100, 380)), 200);
    EXPECT_LT(qRed(image.pixel(100, 380)), 60);
    // Also when it is scaled down: the longer side is the upright one's.
    const QImage large = decoded(process(
        write(QStringLiteral("large-portrait.jpg"),
              withExifAndComment(encoded(sensor.scaled(4000, 2000), "jpeg", 90), 6, "GPS 31.23N 121.47E"))));
    ASSERT_EQ(large.size(), QSize(1024, 2048));
    EXPECT_GT(qRed(large.pixel(512, 100)), 200);
    EXPECT_GT(qBlue(large.pixel(512, 1948)), 200);

    QImage screenshot(300, 200, QImage::Format_ARGB32);
    screenshot.fill(QColor(20, 120, 200, 255));
    const QByteArray png =
        withChunk(encoded(screenshot, "png"), "tEXt", QByteArray("Comment\0home: Shanghai", 22));
    const QByteArray fromPng = process(write(QStringLiteral("screen.png"), png));
    EXPECT_EQ(decoded(fromPng).size(), QSize(300, 200));

    for (const QByteArray& output : {upright, fromPng}) {
        const QList<quint8> markers = jpegMarkers(output);
        ASSERT_FALSE(markers.isEmpty());
        EXPECT_EQ(markers.last(), 0xda);
        for (const quint8 marker : markers) {
            // Only JFIF's own APP0 is kept: no EXIF (APP1), no ICC profile, no comment.
            EXPECT_FALSE(marker >= 0xe1 && marker <= 0xef) << std::hex << int(marker);
            EXPECT_NE(marker, 0xfe);
        }
        EXPECT_FALSE(output.contains("31.23N"));
        EXPECT_FALSE(output.contains("Shanghai"));
        EXPECT_FALSE(output.contains("Exif"));
    }
}

TEST_F(ScreenshotProcessorTest, TheResultIsScaledDownUntilItFitsIn1MiB) {
    // Small enough already: neither enlarged nor made smaller.
    const QImage small =
        decoded(process(write(QStringLiteral("small.png"), encoded(noise(1000, 800, 8), "png"))));
    EXPECT_EQ(small.size(), QSize(1000, 800));

    // A large photograph: down to 2048 pixels, where a lower quality is enough.
    const QByteArray photo = encoded(noise(6000, 4000, 3), "jpeg", 75);
    ASSERT_LE(photo.size(), ScreenshotProcessor::maximumFileBytes);
    const QByteArray fromPhoto = process(write(QStringLiteral("photo.jpg"), photo));
    EXPECT_LE(fromPhoto.size(), 1'048'576);
    EXPECT_EQ(decoded(fromPhoto).size(), QSize(2048, 1365));

    // So much detail that no quality fits at 2048 pixels: 1280.
    const QImage grain = noise(2048, 2048);
    ASSERT_GT(encoded(grain, "jpeg", 40).size(), 1'048'576);
    const QByteArray fromGrain = process(write(QStringLiteral("grain.png"), encoded(grain, "png")));
    EXPECT_LE(fromGrain.size(), 1'048'576);
    EXPECT_EQ(decoded(fromGrain).size(), QSize(1280, 1280));
}

TEST_F(ScreenshotProcessorTest, TheGuiThreadStaysFreeWhileALargeImageIsDecoded) {
    QImage wide(16000, 2500, QImage::Format_RGB32);
    for (int y = 0; y < wide.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(wide.scanLine(y));
        for (int x = 0; x < wide.width(); ++x) {
            line[x] = qRgb(x % 256, y % 256, (x / 64 + y / 64) % 2 ? 230 : 40);
        }
    }
    const QString path = write(QStringLiteral("wide.png"), encoded(wide, "png"));
    wide = QImage();

    std::optional<QByteArray> result;
    int ticksWhileDecoding = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticksWhileDecoding += result ? 0 : 1; });
    tick.start(0);
    const auto convert = [&]() -> QCoro::Task<> {
        result = co_await ScreenshotProcessor::jpegInBackground(QUrl::fromLocalFile(path));
    };
    QCoro::Task<> task = convert();
    EXPECT_FALSE(result) << "the conversion ran on the caller's thread";
    ASSERT_TRUE(test::waitUntil([&] { return result.has_value(); }));
    EXPECT_GT(ticksWhileDecoding, 0);
    EXPECT_EQ(decoded(*result).size(), QSize(2048, 320));

    // Its failures arrive the same way.
    const auto refuse = [&]() -> QCoro::Task<QString> {
        try {
            co_await ScreenshotProcessor::jpegInBackground(QUrl::fromLocalFile(folder.path()));
        } catch (const FeedbackFailure& failure) {
            co_return failure.description();
        }
        co_return QString();
    };
    EXPECT_EQ(test::awaitTask(refuse()), refusal);
}

} // namespace
} // namespace corvelle

#include "feedback/ScreenshotProcessor.h"

#include "feedback/FeedbackFailure.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoroFuture>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QScopeGuard>
#include <QtConcurrent>

#include <exception>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvelle {

namespace {

constexpr int maximumSide = 16000;
constexpr qint64 maximumArea = 40'000'000;
constexpr int outputSides[] = {2048, 1280};
constexpr int qualities[] = {80, 60, 40};

FeedbackFailure refused() {
    return FeedbackFailure::message(
        QStringLiteral("截图过大或无法读取，请选择 20 MB 以内的 PNG 或 JPEG 图片。"));
}

// The regular file at the path, read through one descriptor: a symbolic link, a folder, a device or a file
// over the limit is refused; a file that grows while it is read is refused too.
QByteArray readRegularFile(const QString& path) {
    // Non-blocking, so that a FIFO cannot hold the open; fstat refuses it afterwards.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        if (errno == ELOOP) {
            throw refused();
        }
        throw std::system_error(errno, std::generic_category());
    }
    const auto closing = qScopeGuard([descriptor] { ::close(descriptor); });
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    if (!S_ISREG(status.st_mode) || status.st_size > ScreenshotProcessor::maximumFileBytes) {
        throw refused();
    }
    QByteArray content(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        const ssize_t count = ::read(descriptor, content.data() + filled, content.size() - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category());
        }
        if (count == 0) {
            break;
        }
        filled += count;
        if (filled == content.size()) {
            if (filled > ScreenshotProcessor::maximumFileBytes) {
                throw refused();
            }
            content.resize(std::min<qsizetype>(filled * 2, ScreenshotProcessor::maximumFileBytes + 1));
        }
    }
    content.truncate(filled);
    return content;
}

// The size with its longer side brought down to the given one; none when it is not longer, since nothing is
// ever enlarged.
std::optional<QSize> fitted(QSize size, int side) {
    if (size.width() <= side && size.height() <= side) {
        return std::nullopt;
    }
    return size.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The pixels alone: no text of the source (which the JPEG writer would keep as comments), no colour profile
// (which it would keep as an ICC segment) once they are in sRGB, the JPEG's own assumption.
QImage withoutMetadata(QImage image) {
    // Pixels of their own, without a colour table that the copy below would lose.
    if (image.colorCount() > 0) {
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb) {
        image.convertToColorSpace(QColorSpace::SRgb);
    }
    const QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    return bare.copy();
}

QByteArray encoded(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        throw refused();
    }
    return bytes;
}

} // namespace

QByteArray ScreenshotProcessor::jpeg(const QUrl& url) {
    if (!url.isLocalFile()) {
        throw refused();
    }
    return jpegFromContent(readRegularFile(url.toLocalFile()));
}

QByteArray ScreenshotProcessor::jpegFromContent(const QByteArray& content) {
    if (content.size() > maximumFileBytes) {
        throw refused();
    }
    QBuffer source;
    source.setData(content);
    source.open(QIODevice::ReadOnly);
    QImageReader header(&source);
    header.setDecideFormatFromContent(true);
    const QByteArray format = header.format();
    if (format != "png" && format != "jpeg") {
        throw refused();
    }
    const QSize size = header.size();
    if (size.width() <= 0 || size.height() <= 0 || size.width() > maximumSide ||
        size.height() > maximumSide || qint64(size.width()) * size.height() > maximumArea) {
        throw refused();
    }
    for (const int side : outputSides) {
        source.seek(0);
        QImageReader reader(&source, format);
        reader.setAutoTransform(true);
        // Scaled while decoding, in the stored orientation, before the image is turned upright.
        if (const std::optional<QSize> scaled = fitted(size, side)) {
            reader.setScaledSize(*scaled);
        }
        QImage image = reader.read();
        if (image.isNull()) {
            throw refused();
        }
        image = withoutMetadata(std::move(image));
        for (const int quality : qualities) {
            QByteArray bytes = encoded(image, quality);
            if (bytes.size() <= maximumOutputBytes) {
                return bytes;
            }
        }
    }
    throw refused();
}

QCoro::Task<QByteArray> ScreenshotProcessor::jpegInBackground(QUrl url) {
    struct Outcome {
        QByteArray bytes;
        std::exception_ptr error;
    };
    const Outcome outcome = co_await QtConcurrent::run([url] {
        try {
            return Outcome{jpeg(url), nullptr};
        } catch (...) {
            return Outcome{{}, std::current_exception()};
        }
    });
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return outcome.bytes;
}

} // namespace corvelle

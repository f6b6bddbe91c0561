// The content of a chosen screenshot file. What the processor accepts is a JPEG of at most 1 MiB whose
// longer side is at most 2048 pixels and which carries no metadata segment: no EXIF or other APPn past
// JFIF's APP0, no comment.
#include "feedback/FeedbackFailure.h"
#include "feedback/ScreenshotProcessor.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace corvelle;

namespace {

void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// Whether every segment before the image data is one that holds no metadata.
bool withoutMetadata(const QByteArray& jpeg) {
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xff) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if ((marker >= 0xe1 && marker <= 0xef) || marker == 0xfe) {
            return false;
        }
        if (marker == 0xda) {
            return true;
        }
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QByteArray jpeg;
    try {
        jpeg = ScreenshotProcessor::jpegFromContent(content);
    } catch (const FeedbackFailure&) {
        return 0;
    }
    require(jpeg.size() <= ScreenshotProcessor::maximumOutputBytes, "at most 1 MiB");
    require(jpeg.startsWith("\xff\xd8"), "a JPEG");
    require(withoutMetadata(jpeg), "no metadata segment");
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QImage image = reader.read();
    require(!image.isNull(), "the JPEG decodes");
    require(image.width() >= 1 && image.height() >= 1 && image.width() <= 2048 && image.height() <= 2048,
            "the longer side is at most 2048 pixels");
    return 0;
}

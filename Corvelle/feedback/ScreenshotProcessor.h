#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QUrl>

namespace corvelle {

// Turns a chosen PNG or JPEG into the JPEG a feedback draft keeps: at most 1 MiB, upright, without the
// source's metadata. A pure function of the file's content, safe on any thread.
class ScreenshotProcessor {
public:
    ScreenshotProcessor() = delete;

    static constexpr qint64 maximumFileBytes = 20 * 1024 * 1024;
    static constexpr qint64 maximumOutputBytes = 1024 * 1024;

    // Opens the file once, without following a symbolic link, and works on the bytes of that open file, so a
    // link swapped in after a check cannot be followed. Every refusal is the one FeedbackFailure; a file that
    // cannot be opened (missing, refused) throws std::system_error with the system's own error.
    static QByteArray jpeg(const QUrl& url);
    // The same on the content of an image file: its kind is decided by content, its header is checked before
    // any pixel is decoded, and it is decoded scaled down to 2048 and then 1280 pixels at quality 0.8, 0.6
    // and 0.4 until it fits.
    static QByteArray jpegFromContent(const QByteArray& content);
    // jpeg(url) on a worker thread; the caller only awaits it.
    static QCoro::Task<QByteArray> jpegInBackground(QUrl url);
};

} // namespace corvelle

#include "kit/SoftShadow.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace corvelle {

namespace {

// Three box blurs approximate a Gaussian: each box of half-width r adds r(r + 1) / 3 to the variance.
int boxHalfWidth(double deviation) {
    return std::max(0, static_cast<int>(std::lround((std::sqrt(1 + 4 * deviation * deviation) - 1) / 2)));
}

// Three box passes of half-width r down the columns of a width x height plane, in place; values beyond the
// edges count as zero. Row by row, so the work runs across whole rows at once.
void blurColumns(std::vector<float>& plane, std::vector<float>& scratch, int width, int height, int r) {
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    const auto row = [width](std::vector<float>& p, int y) {
        return p.data() + static_cast<std::ptrdiff_t>(y) * width;
    };
    std::vector<float> sums(static_cast<std::size_t>(width));
    scratch.resize(plane.size());
    for (int pass = 0; pass < 3; ++pass) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int y = 0; y < std::min(r, height); ++y) {
            const float* line = row(plane, y);
            for (int x = 0; x < width; ++x) {
                sums[static_cast<std::size_t>(x)] += line[x];
            }
        }
        float* __restrict total = sums.data();
        for (int y = 0; y < height; ++y) {
            if (y + r < height) {
                const float* __restrict entering = row(plane, y + r);
                for (int x = 0; x < width; ++x) {
                    total[x] += entering[x];
                }
            }
            if (y - r - 1 >= 0) {
                const float* __restrict leaving = row(plane, y - r - 1);
                for (int x = 0; x < width; ++x) {
                    total[x] -= leaving[x];
                }
            }
            float* __restrict out = row(scratch, y);
            for (int x = 0; x < width; ++x) {
                out[x] = total[x] * scale;
            }
        }
        std::swap(plane, scratch);
    }
}

// Rows become columns, in tiles so both sides stay in the cache.
void transpose(const std::vector<float>& in, std::vector<float>& out, int width, int height) {
    constexpr int tile = 32;
    out.resize(in.size());
    for (int top = 0; top < height; top += tile) {
        for (int left = 0; left < width; left += tile) {
            for (int y = top; y < std::min(top + tile, height); ++y) {
                for (int x = left; x < std::min(left + tile, width); ++x) {
                    out[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) +
                        static_cast<std::size_t>(y)] =
                        in[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)];
                }
            }
        }
    }
}

// Box blurs commute, so the three along the columns come first and the three along the rows run as columns
// of the transposed plane.
void blur(std::vector<float>& plane, int width, int height, int r) {
    std::vector<float> scratch;
    std::vector<float> transposed;
    blurColumns(plane, scratch, width, height, r);
    transpose(plane, transposed, width, height);
    blurColumns(transposed, scratch, height, width, r);
    transpose(transposed, plane, height, width);
}

double deviceScale(const QPainter& painter) {
    return std::sqrt(std::abs(painter.deviceTransform().determinant()));
}

} // namespace

double SoftShadow::reach() const {
    // Three boxes of half-width r reach 3r pixels of the half-resolution image, which never exceeds 1.5
    // radius by more than the rounding of r, and the smooth enlargement adds a pixel.
    return 1.5 * radius + 4;
}

void SoftShadow::paint(QPainter& painter, const QPainterPath& shape) const {
    if (shape.isEmpty() || color.alpha() == 0) {
        return;
    }
    const double scale = deviceScale(painter);
    if (scale <= 0) {
        return;
    }
    // So soft a shadow can be made at half the device's resolution and enlarged smoothly.
    constexpr double reduction = 0.5;
    const int r = boxHalfWidth(radius / 2 * scale * reduction);
    const QTransform toImage = painter.deviceTransform() * QTransform::fromScale(reduction, reduction);
    const QPainterPath imageShape = toImage.map(shape.translated(offset));
    const int margin = 3 * r + 1;
    const QRect bounds = imageShape.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);

    // The silhouette's coverage, blurred, and painted back in the shadow's colour.
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter mask(&image);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.translate(-bounds.topLeft());
        mask.fillPath(imageShape, Qt::black);
    }
    const int width = image.width();
    const int height = image.height();
    const auto index = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    std::vector<float> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            coverage[index(x, y)] = static_cast<float>(qAlpha(line[x]));
        }
    }
    blur(coverage, width, height, r);
    const int red = color.red();
    const int green = color.green();
    const int blue = color.blue();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = std::clamp(static_cast<int>(coverage[index(x, y)] + 0.5f), 0, 255);
            line[x] = qPremultiply(qRgba(red, green, blue, alpha));
        }
    }

    painter.save();
    painter.resetTransform();
    // Without a world transform what is left is the device's own pixel ratio.
    painter.setTransform(QTransform::fromScale(1 / reduction, 1 / reduction) *
                         painter.deviceTransform().inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * color.alphaF());
    painter.drawImage(bounds.topLeft(), image);
    painter.restore();
}

} // namespace corvelle

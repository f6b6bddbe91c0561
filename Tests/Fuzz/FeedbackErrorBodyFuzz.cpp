// The body of the feedback service's error answers. The first two bytes choose the status, the rest is the
// body. A code found reads back the same from its own document, only a body within the limit has one, and
// only 409 with "duplicate_content" is a duplicate.
#include "feedback/FeedbackFailure.h"
#include "foundation/Json.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace corvelle;

namespace {

void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // 300 to 599 and some beyond, where the error statuses lie.
    const int status = 300 + (data[0] << 8 | data[1]) % 400;
    const QByteArray body(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2));

    const std::optional<QString> code = FeedbackFailure::errorCode(body);
    if (code) {
        require(body.size() <= FeedbackFailure::maximumErrorBodyBytes,
                "only a body within the limit is read");
        Json::Writer writer;
        writer.beginObject();
        writer.key("code").string(*code);
        writer.endObject();
        require(FeedbackFailure::errorCode(writer.take()) == code,
                "the code reads back from its own document");
    }
    const FeedbackFailure failure = FeedbackFailure::forStatus(status, body);
    require(!failure.description().isEmpty(), "every failure has a text");
    const bool duplicate = status == 409 && code == u"duplicate_content";
    require((failure.kind() == FeedbackFailure::Kind::duplicateContent) == duplicate,
            "only 409 with duplicate_content is a duplicate");
    return 0;
}

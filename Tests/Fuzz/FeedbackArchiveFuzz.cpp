// The feedback archive, feedback.json. What decodes is written back, read back the same, and written in the
// same bytes again; every record it holds chooses the exchange its pending fields call for.
#include "feedback/FeedbackArchive.h"
#include "foundation/Json.h"

#include <QByteArray>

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

std::optional<FeedbackArchive> archive(const QByteArray& bytes) {
    try {
        return FeedbackArchive::decode(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<FeedbackArchive> read = archive(bytes);
    if (!read) {
        return 0;
    }
    const QByteArray written = read->encode();
    const std::optional<FeedbackArchive> reread = archive(written);
    require(reread.has_value() && *reread == *read, "decode(encode(a)) is a");
    require(reread->encode() == written, "the written bytes are stable");
    for (const FeedbackRecord& record : read->records) {
        const FeedbackRecord::Exchange exchange = record.exchange();
        require(record.pendingSubmission == (exchange == FeedbackRecord::Exchange::submit),
                "a pending submission is sent first");
        require(exchange != FeedbackRecord::Exchange::addMessage || record.pendingMessage.has_value(),
                "only a pending message is added");
    }
    return 0;
}

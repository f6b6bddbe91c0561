// Tickets and drafts in the local form of the feedback archive. The first byte chooses the record, the rest
// is the document. What decodes is written back, read back the same, and written in the same bytes again.
#include "feedback/FeedbackDraft.h"
#include "feedback/FeedbackTicket.h"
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

std::optional<FeedbackTicket> ticket(const QByteArray& bytes) {
    try {
        return FeedbackTicket::decode(bytes, FeedbackKeyForm::local);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

std::optional<FeedbackDraft> draft(const QByteArray& bytes) {
    try {
        return FeedbackDraft::fromJson(Json::Document::parse(bytes).root());
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <class T, class Decode> void check(const QByteArray& bytes, const Decode& decode) {
    const std::optional<T> value = decode(bytes);
    if (!value) {
        return;
    }
    const QByteArray written = Json::encode(*value);
    const std::optional<T> reread = decode(written);
    require(reread.has_value() && *reread == *value, "decode(encode(r)) is r");
    require(Json::encode(*reread) == written, "the written bytes are stable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray document(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        check<FeedbackTicket>(document, ticket);
    } else {
        check<FeedbackDraft>(document, draft);
    }
    return 0;
}

// The feedback service's answers: a ticket in the reply form and the health body. What decodes as a ticket
// is kept by the archive in the local form and read back the same, and its status always has a title; a
// health body reads the same from its canonical document.
#include "feedback/FeedbackHealth.h"
#include "feedback/FeedbackTicket.h"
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

std::optional<FeedbackTicket> ticket(const QByteArray& bytes, FeedbackKeyForm form) {
    try {
        return FeedbackTicket::decode(bytes, form);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

void checkTicket(const QByteArray& bytes) {
    const std::optional<FeedbackTicket> replied = ticket(bytes, FeedbackKeyForm::reply);
    if (!replied) {
        return;
    }
    const QByteArray kept = replied->encode();
    const std::optional<FeedbackTicket> reread = ticket(kept, FeedbackKeyForm::local);
    require(reread.has_value() && *reread == *replied, "the archive's form holds the same ticket");
    require(reread->encode() == kept, "the archive's bytes are stable");
    const std::optional<FeedbackTicket> asReply = ticket(kept, FeedbackKeyForm::reply);
    require(asReply.has_value() && *asReply == *replied, "the local form also reads as a reply");
    require(!replied->statusTitle().isEmpty(), "every status has a title");
}

void checkHealth(const QByteArray& bytes) {
    std::optional<FeedbackHealth> health;
    try {
        health = FeedbackHealth::decode(bytes);
    } catch (const DecodingError&) {
        return;
    }
    Json::Writer writer;
    writer.beginObject();
    writer.key("service").string(health->service);
    writer.key("version").integer(health->version);
    writer.endObject();
    const FeedbackHealth canonical = FeedbackHealth::decode(writer.take());
    require(canonical == *health, "the canonical document reads the same");
    require(health->isReady() == (health->service == u"corvelle-feedback" && health->version == 1),
            "only the exact answer is ready");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkTicket(bytes);
    checkHealth(bytes);
    return 0;
}

// The collector's answers: its identification to the probe (first byte even) and the receipts of an upload
// (first byte odd). What decodes reads back the same from its own members, a receipt list keeps every element
// of the answer's array, and only the exact identification is taken for the collector.
#include "analytics/AnalyticsAvailability.h"
#include "analytics/AnalyticsResponse.h"
#include "foundation/Json.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace corvelle;

namespace {

// The property goes to stderr before abort(), because abort() ends the process and libFuzzer then
// keeps the input as a crash.
void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// Only a DecodingError counts as a refusal and becomes nullopt. An exception of another type
// leaves the harness uncaught and ends the run as a finding.
template <class T> std::optional<T> decoded(const QByteArray& bytes) {
    try {
        return T::decode(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

void checkAvailability(const QByteArray& bytes) {
    const std::optional<AnalyticsAvailability> availability = decoded<AnalyticsAvailability>(bytes);
    if (!availability) {
        return;
    }
    // The document is built from the three decoded members alone, so a difference after rereading
    // comes from the members and not from spacing or extra keys in the input.
    Json::Writer writer;
    writer.beginObject();
    writer.key("enabled").boolean(availability->enabled);
    writer.key("service").string(availability->service);
    writer.key("version").integer(availability->version);
    writer.endObject();
    const std::optional<AnalyticsAvailability> reread = decoded<AnalyticsAvailability>(writer.take());
    require(reread && *reread == *availability, "the identification reads back from its members");
    // The comparison binds in both directions: the right service and version with enabled false
    // must give false, and the full match must give true.
    require(availability->identifiesCollector() ==
                (availability->service == QStringLiteral("corvelle-analytics") &&
                 availability->version == 1 && availability->enabled),
            "only the exact identification is the collector");
}

void checkResponse(const QByteArray& bytes) {
    const std::optional<AnalyticsResponse> response = decoded<AnalyticsResponse>(bytes);
    if (!response) {
        return;
    }
    // This parse stands outside decoded(), so a DecodingError here is not caught: bytes that were
    // accepted as a response must also parse as JSON.
    const Json::Document document = Json::Document::parse(bytes);
    const Json::Value* accepted = Json::find(document.root(), "accepted");
    // The count is taken from the raw array, not from the decoder. An array of three receipts, two
    // of them equal, must therefore give three elements.
    require(accepted && accepted->IsArray() && accepted->Size() == response->accepted.size(),
            "every receipt of the answer is kept, duplicates too");
    Json::Writer writer;
    writer.beginObject();
    writer.key("accepted").beginArray();
    for (const AnalyticsReceipt& receipt : response->accepted) {
        receipt.toJson(writer, AnalyticsKeyForm::wire);
    }
    writer.endArray();
    writer.endObject();
    const std::optional<AnalyticsResponse> reread = decoded<AnalyticsResponse>(writer.take());
    require(reread && *reread == *response, "the receipts read back in their order");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The selector byte is not part of the document, and an input of one byte gives an empty
    // document. For example, "0{}" starts with 0x30, which is even, so "{}" goes to
    // checkAvailability.
    const QByteArray document(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    if ((data[0] & 1) == 0) {
        checkAvailability(document);
    } else {
        checkResponse(document);
    }
    return 0;
}

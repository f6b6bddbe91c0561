// Reports and receipts in the file and the wire form. The first byte chooses the record and the form, the
// rest is the document. What decodes is written back unchanged in its own form and survives the other form.
#include "analytics/AnalyticsReceipt.h"
#include "analytics/AnalyticsReport.h"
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

// Parsing and reading share one try block, so malformed JSON and a well-formed document of the
// wrong shape both give nullopt.
template <class T> std::optional<T> decoded(const QByteArray& bytes, AnalyticsKeyForm form) {
    try {
        const Json::Document document = Json::Document::parse(bytes);
        return T::fromJson(document.root(), form);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <class T> QByteArray encoded(const T& value, AnalyticsKeyForm form) {
    Json::Writer writer;
    value.toJson(writer, form);
    return writer.take();
}

// Works for a record type that has fromJson, toJson and equality. The input's own text is never
// compared with the written text, since it may differ in layout; only text from the writer must be
// stable.
template <class T> void check(const QByteArray& bytes, AnalyticsKeyForm form, AnalyticsKeyForm other) {
    const std::optional<T> value = decoded<T>(bytes, form);
    if (!value) {
        return;
    }
    const QByteArray written = encoded(*value, form);
    const std::optional<T> reread = decoded<T>(written, form);
    require(reread.has_value(), "a written record decodes");
    require(*reread == *value, "decode(encode(r)) is r");
    require(encoded(*reread, form) == written, "the written bytes are stable");
    // Both steps use the other form, so keys written in that form are also read in it. Comparing
    // with the first value shows that a field lost in either form is noticed.
    const std::optional<T> converted = decoded<T>(encoded(*value, other), other);
    require(converted.has_value() && *converted == *value, "the other form holds the same record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray document(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    // Bit 0 chooses the form and bit 1 the record, while the higher bits are ignored: 0 is a
    // report in the file form, 1 a report in the wire form, 2 a receipt in the file form and 3 a
    // receipt in the wire form.
    const bool wire = (data[0] & 1) != 0;
    const AnalyticsKeyForm form = wire ? AnalyticsKeyForm::wire : AnalyticsKeyForm::file;
    const AnalyticsKeyForm other = wire ? AnalyticsKeyForm::file : AnalyticsKeyForm::wire;
    if ((data[0] & 2) != 0) {
        check<AnalyticsReceipt>(document, form, other);
        // check() returns nothing, so the receipt is decoded again here. A refused one passes
        // through the first half of the condition and is never dereferenced.
        const std::optional<AnalyticsReceipt> receipt = decoded<AnalyticsReceipt>(document, form);
        require(!receipt || encoded(*receipt, form) == encoded(*receipt, other),
                "a receipt has the same keys in both forms");
    } else {
        check<AnalyticsReport>(document, form, other);
    }
    return 0;
}

// analytics.json: what decodes is written as one compact object and read back unchanged, and pruning keeps
// the newest entries within seven days, in their order.
#include "analytics/AnalyticsLedger.h"
#include "foundation/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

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

// A refused document ends the run quietly in the caller, but for text the ledger wrote itself the
// same nullopt breaks a property.
std::optional<AnalyticsLedger> decoded(const QByteArray& bytes) {
    try {
        return AnalyticsLedger::decode(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<AnalyticsLedger> ledger =
        decoded(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!ledger) {
        return 0;
    }
    const QByteArray written = ledger->encoded();
    // JSON strings carry a line break only in escaped form, so a raw newline byte could come only
    // from layout between the tokens.
    require(!written.contains('\n'), "one compact object");
    const std::optional<AnalyticsLedger> reread = decoded(written);
    require(reread.has_value(), "a written ledger decodes");
    require(*reread == *ledger, "decode(encode(l)) is l");
    // Equality of the ledgers does not cover their text, so the bytes are compared as well.
    require(reread->encoded() == written, "the written bytes are stable");

    // The clock is a constant, so an input gives the same result on every run and a finding can be
    // replayed.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1741521600, QTimeZone::utc());
    // prune() changes the ledger in place; the copy leaves the decoded one intact for the
    // comparison below.
    AnalyticsLedger pruned = *ledger;
    pruned.prune(now);
    require(pruned.entries.size() <= AnalyticsLedger::keptEntries, "at most 24 entries stay");
    // Walks both lists once to show that the kept entries are a subsequence. With A, B, C kept as
    // A, C, the index matches A at 0, skips B and matches C at 2; kept as C, A, it runs past the
    // end.
    std::size_t next = 0;
    for (const AnalyticsEntry& kept : pruned.entries) {
        require(kept.report.updatedAt >= now.toSecsSinceEpoch() - AnalyticsLedger::retentionSeconds,
                "no entry older than seven days stays");
        while (next < ledger->entries.size() && !(ledger->entries[next] == kept)) {
            ++next;
        }
        require(next < ledger->entries.size(), "the kept entries are the ledger's, in its order");
        // Stepping past the match stops one ledger entry from standing for two equal kept ones.
        ++next;
    }
    return 0;
}

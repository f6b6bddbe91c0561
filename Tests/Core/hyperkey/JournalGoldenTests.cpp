/*
 * Checks that a fixed journal encodes to exactly the bytes of a stored JSON file and that those
 * bytes decode to an equal journal.
 */
#include "GoldenFile.h"
#include "hyperkey/HyperKeyMappingJournal.h"

#include <gtest/gtest.h>

using namespace corvelle;

TEST(HyperKeyMappingJournalGolden, WritesAndReadsTheKeptBytes) {
    // The entries cover a filled list, an empty list and nullopt.
    const HyperKeyMappingJournal journal{
        4242,
        86400.123456789,
        {{0x100000123, std::vector<HIDKeyMapping>{{0x700000004, 0x700000005}, {0x700000039, 0x700000039}}},
         {0x100000456, std::vector<HIDKeyMapping>{}},
         {7, std::nullopt}}};
    const QByteArray golden = test::goldenFile(QStringLiteral("Core/hyperkey/golden/journal.json"));
    EXPECT_EQ(journal.encoded().toStdString(), golden.toStdString());
    EXPECT_EQ(HyperKeyMappingJournal::decode(golden), journal);
}

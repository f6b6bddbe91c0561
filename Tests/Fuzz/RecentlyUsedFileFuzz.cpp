// recently-used.xbel: every record has a use count that is not negative, and a file cut short gives the
// records before the cut, so a damaged file keeps what it had.
#include "FuzzSupport.h"
#include "Linux/RecentlyUsedFile.h"

using namespace corvelle;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray xml = fuzz::bytes(data, size);
    const QList<RecentApplicationRecord> records = RecentlyUsedFile::parse(xml);
    for (const RecentApplicationRecord& record : records) {
        require(record.count >= 0, "a count that is not negative");
        require(!record.modified || record.modified->isValid(), "a valid time when there is one");
    }
    const QList<RecentApplicationRecord> cut = RecentlyUsedFile::parse(xml.left(xml.size() / 2));
    require(cut.size() <= records.size() && records.mid(0, cut.size()) == cut, "a cut file gives a prefix");
    return 0;
}

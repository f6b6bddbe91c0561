// A web address typed by the user (the name, a line break, then the address): an accepted item has a URL and
// typing its target again gives the same item; a stored target passes the same checks as a typed one.
#include "FuzzSupport.h"
#include "foundation/Json.h"
#include "settings/LaunchItem.h"

using namespace corvelle;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = fuzz::text(data, size);
    const qsizetype lineBreak = input.indexOf(u'\n');
    const QString name = lineBreak < 0 ? QString() : input.first(lineBreak);
    const QString address = lineBreak < 0 ? input : input.sliced(lineBreak + 1);

    const std::optional<LaunchItem> item = LaunchItem::website(name, address);
    const LaunchItem stored{name, address, LaunchItem::Kind::website};
    require(!stored.url() || item, "a stored target with a URL is accepted when typed");
    require(!(item && item->target == address) || stored.url(), "a target accepted as typed has a URL");
    if (!item) {
        return 0;
    }
    require(item->kind == LaunchItem::Kind::website, "a web item");
    require(item->target.contains(QStringLiteral("://")) && item->target == item->target.trimmed(),
            "a trimmed absolute address");
    require(item->url().has_value(), "an accepted item has a URL");
    require(LaunchItem::website(item->name, item->target) == item, "typing the target again gives the item");
    require(LaunchItem::fromJson(Json::parseObject(Json::encode(*item)).root()) == *item,
            "the item reads back from its JSON form");
    return 0;
}

#pragma once

#include "foundation/Enumeration.h"
#include "foundation/JsonForward.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace corvelle {

// One entry of a wheel slot or an application shortcut: an application, a folder or a web page.
struct LaunchItem {
    class Kind : public Enumeration<Kind> {
    public:
        enum Value : std::uint8_t { application, folder, website };
        static constexpr std::array<EnumerationCase<Value>, 3> table{{
            {application, u"application"},
            {folder, u"folder"},
            {website, u"website"},
        }};

        using Enumeration::Enumeration;
    };

    QString name;
    // An absolute path (a leading "~" is expanded when used) or, for web pages, an absolute URL.
    QString target;
    Kind kind = Kind::application;

    // Where the item points: a file URL for applications and folders, none when the target is neither an
    // absolute path nor starts with "~"; the parsed target for web pages, none unless it passes the checks of
    // website().
    std::optional<QUrl> url() const;

    // A web-page item from the text a user typed; none when it is not an http or https address with a host
    // and without user information. The target keeps the text as typed (QUrl would lowercase the host).
    static std::optional<LaunchItem> website(const QString& name, const QString& address);

    bool operator==(const LaunchItem&) const = default;

    void toJson(Json::Writer& out) const;
    static LaunchItem fromJson(const Json::Value& value);
};

} // namespace corvelle

// A .desktop file and its Exec value: what parses is written back in the format's own escapes and parses to
// the same entry, and split arguments quoted again split to the same list.
#include "FuzzSupport.h"
#include "Linux/DesktopEntry.h"

#include <tuple>

using namespace corvelle;
using fuzz::require;

namespace {

// The tuple holds references, so it may be used only while the entry lives. A field listed here
// must also be written by written(), or an entry that sets it would not compare equal after the
// round trip.
auto fields(const DesktopEntry& entry) {
    return std::tie(entry.type, entry.name, entry.localizedNames, entry.icon, entry.exec, entry.tryExec,
                    entry.startupWMClass, entry.noDisplay, entry.hidden);
}

// The value escapes of the desktop entry format; spaces are escaped too, since values are trimmed.
QString escaped(const QString& value) {
    QString result;
    // One pass over the source characters keeps the added backslashes from being escaped again. A
    // value of a, space, b becomes a\sb, and a single backslash becomes two.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            result += QStringLiteral("\\\\");
            break;
        case u' ':
            result += QStringLiteral("\\s");
            break;
        case u'\n':
            result += QStringLiteral("\\n");
            break;
        case u'\t':
            result += QStringLiteral("\\t");
            break;
        case u'\r':
            result += QStringLiteral("\\r");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QByteArray written(const DesktopEntry& entry) {
    QString text = QStringLiteral("[Desktop Entry]\n");
    // An absent value gives no line, while an empty one gives "Key=", so the text keeps the two
    // apart.
    const auto line = [&text](const QString& key, const std::optional<QString>& value) {
        if (value) {
            text += key + u'=' + escaped(*value) + u'\n';
        }
    };
    // The type is a plain string rather than an optional, so an empty one is turned into an absent
    // line here.
    line(QStringLiteral("Type"), entry.type.isEmpty() ? std::nullopt : std::optional(entry.type));
    line(QStringLiteral("Name"), entry.name);
    for (auto it = entry.localizedNames.cbegin(); it != entry.localizedNames.cend(); ++it) {
        // Only the value is escaped; the locale goes between the brackets as it was parsed.
        line(QStringLiteral("Name[") + it.key() + u']', it.value());
    }
    line(QStringLiteral("Icon"), entry.icon);
    line(QStringLiteral("Exec"), entry.exec);
    line(QStringLiteral("TryExec"), entry.tryExec);
    line(QStringLiteral("StartupWMClass"), entry.startupWMClass);
    line(QStringLiteral("NoDisplay"), entry.noDisplay);
    line(QStringLiteral("Hidden"), entry.hidden);
    return text.toUtf8();
}

// Each argument in double quotes, with the characters that quoting escapes.
QString quoted(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments) {
        // The quotes are added even around an empty argument, which would otherwise leave nothing
        // but a space and vanish from the list.
        QString part = QStringLiteral("\"");
        for (const QChar c : argument) {
            // A backslash goes in front of each of these four, so a"b is written as "a\"b" and the
            // inner quote does not end the argument.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
                part += u'\\';
            }
            part += c;
        }
        parts.append(part + u'"');
    }
    return parts.join(u' ');
}

// Text that does not split has nothing to compare. Otherwise a "b c" gives the arguments a and b
// c, which are quoted as "a" "b c" and must split to the same two. A refusal of the quoted text
// fails as well, because an empty optional does not equal a filled one.
void checkSplitting(const QString& exec) {
    const std::optional<QStringList> arguments = DesktopEntry::splitExec(exec);
    if (arguments) {
        require(DesktopEntry::splitExec(quoted(*arguments)) == arguments, "quoted arguments split the same");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    // The raw input is also tried directly as an Exec value, so the splitter is reached even by
    // inputs that are no desktop entry.
    checkSplitting(QString::fromUtf8(bytes));
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(bytes);
    if (!entry) {
        return 0;
    }
    const std::optional<DesktopEntry> reparsed = DesktopEntry::parse(written(*entry));
    require(reparsed && fields(*reparsed) == fields(*entry), "the entry written back parses the same");
    // Here the splitter gets the value as the parser delivered it, rather than the raw input used
    // above.
    if (entry->exec) {
        checkSplitting(*entry->exec);
    }
    return 0;
}

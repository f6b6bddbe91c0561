/*
 * Matches language preferences against the localizations a bundle carries. Each preference is
 * split into language, country and modifier and tried from the most specific name down to the bare
 * language; the matches are collected in that order without duplicates.
 */
#include "Bundle.h"

#include <QRegularExpression>

namespace corvelle {

namespace {

struct Locale {
    QString language;
    QString country;
    QString modifier;
};

Locale parseLocale(QString text) {
    Locale locale;
    // The modifier has to go first, because the next cut drops everything from the dot on:
    // "de_DE.UTF-8@euro" gives euro, then "de_DE", then de and DE.
    if (const qsizetype at = text.indexOf(u'@'); at >= 0) {
        locale.modifier = text.mid(at + 1);
        text.truncate(at);
    }
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0) {
        text.truncate(dot);
    }
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    const QStringList parts = text.split(separators);
    locale.language = parts.value(0);
    for (qsizetype index = 1; index < parts.size(); ++index) {
        const QString& part = parts[index];
        // A region is two letters or three digits; four letters are a script, which entries do not carry.
        if (part.size() == 2 || (part.size() == 3 && part.front().isDigit())) {
            // The first region wins: "zh-Hans-CN" passes over Hans and takes CN.
            locale.country = part;
            break;
        }
    }
    return locale;
}

} // namespace

QStringList Bundle::preferredLocalizations(const QStringList& preferences) const {
    const QStringList available = localizedNames.keys();
    QStringList chosen;
    const auto take = [&](const QString& wanted) {
        for (const QString& localization : available) {
            // Case is ignored, but the bundle's own spelling is returned, so the result still
            // works as a key of localizedNames.
            if (localization.compare(wanted, Qt::CaseInsensitive) == 0 && !chosen.contains(localization)) {
                chosen.append(localization);
            }
        }
    };
    for (const QString& preference : preferences) {
        const Locale locale = parseLocale(preference);
        // An empty preference, or one such as "_DE", names no language and is skipped.
        if (locale.language.isEmpty()) {
            continue;
        }
        const QString withCountry = locale.language + u'_' + locale.country;
        const QString modifier = u'@' + locale.modifier;
        if (!locale.country.isEmpty() && !locale.modifier.isEmpty()) {
            take(withCountry + modifier);
        }
        if (!locale.country.isEmpty()) {
            take(withCountry);
        }
        if (!locale.modifier.isEmpty()) {
            take(locale.language + modifier);
        }
        // The search does not widen to other countries: "de" does not find an entry "de_AT".
        take(locale.language);
    }
    return chosen;
}

} // namespace corvelle

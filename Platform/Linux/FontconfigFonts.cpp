#include "Linux/FontconfigFonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace corvelle {

QString FontconfigFonts::familyFor(const QString& language) {
    if (FcInit() == FcFalse) {
        return {};
    }
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                          &FcPatternDestroy);
    const std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> languages(FcLangSetCreate(),
                                                                            &FcLangSetDestroy);
    if (!pattern || !languages) {
        return {};
    }
    const QByteArray name = language.toUtf8();
    FcLangSetAdd(languages.get(), reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddLangSet(pattern.get(), FC_LANG, languages.get());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
    if (!match) {
        return {};
    }
    // The best match may still lack the language when no installed font covers it.
    FcLangSet* covered = nullptr;
    if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch ||
        FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(name.constData())) ==
            FcLangDifferentLang) {
        return {};
    }
    FcChar8* family = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

} // namespace corvelle

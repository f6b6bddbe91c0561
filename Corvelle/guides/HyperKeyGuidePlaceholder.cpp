#include "guides/HyperKeyGuidePlaceholder.h"

#include "kit/NoticeSheet.h"
#include "store/Store.h"

namespace corvelle {

NoticeSheet* HyperKeyGuidePlaceholder::make(Store& store, QWidget* parent) const {
    return new NoticeSheet(QStringLiteral("启用超级键"), QStringLiteral("超级键的授权引导即将在这里提供。"),
                           {{QStringLiteral("使用普通快捷键"),
                             [&store, useOrdinary = onUseOrdinaryShortcut] {
                                 // As the guide does: the ordinary chord on, the hyper key off, the guide no
                                 // longer asked for.
                                 store.useOrdinaryActivationShortcut();
                                 useOrdinary();
                             }},
                            {QStringLiteral("取消"), onCancel},
                            {QStringLiteral("启用超级键"), onEnable}},
                           parent);
}

} // namespace corvelle

#include "settings/FirstRunStep.h"

namespace corvelle {

std::optional<FirstRunStep> FirstRunStep::fromRawValue(qint64 raw) {
    for (const FirstRunStep step : allCases()) {
        if (step.rawValue() == raw) {
            return step;
        }
    }
    return std::nullopt;
}

QString FirstRunStep::title() const {
    switch (value_) {
    case style:
        return QStringLiteral("轮盘样式");
    case keyboard:
        return QStringLiteral("呼出按键");
    case permission:
        return QStringLiteral("授权与完成");
    }
    Q_UNREACHABLE();
}

} // namespace corvelle

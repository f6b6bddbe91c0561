#include "update/UpdateFramework.h"

namespace corvelle {

UpdateError UpdateError::framework(Code code) {
    QString message;
    switch (code) {
    case feedUnreadable:
        message = QStringLiteral("更新信息无法读取，请稍后重试。");
        break;
    case feedFailed:
        message = QStringLiteral("无法检查更新，请检查网络连接后重试。");
        break;
    case downloadFailed:
        message = QStringLiteral("更新下载失败，请稍后重试。");
        break;
    case signatureMismatch:
        message = QStringLiteral("下载的更新未通过签名校验，已停止安装。");
        break;
    case installerUnavailable:
        message = QStringLiteral("无法打开软件安装器，更新未安装。");
        break;
    }
    return {frameworkDomain(), code, message};
}

} // namespace corvelle

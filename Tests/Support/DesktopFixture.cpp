#include "DesktopFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace corvelle::test {

ScopedEnvironment::~ScopedEnvironment() {
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
        if (it->second) {
            qputenv(it->first.constData(), *it->second);
        } else {
            qunsetenv(it->first.constData());
        }
    }
}

void ScopedEnvironment::set(const char* name, const QString& value) {
    saved_.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    qputenv(name, value.toUtf8());
}

void ScopedEnvironment::unset(const char* name) {
    saved_.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    qunsetenv(name);
}

DesktopFixture::DesktopFixture() {
    EXPECT_TRUE(dir_.isValid());
    for (const QString& folder : {userApplications(), systemApplications(), bin()}) {
        EXPECT_TRUE(QDir().mkpath(folder));
    }
    environment_.set("XDG_DATA_HOME", dataHome());
    environment_.set("XDG_DATA_DIRS", dataDir());
    environment_.set("PATH", bin() + u':' + qEnvironmentVariable("PATH"));
}

QString DesktopFixture::write(const QString& path, const QByteArray& content) {
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
    return path;
}

QString DesktopFixture::addProgram(const QString& name, const QByteArray& script) {
    const QString path = write(bin() + u'/' + name, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString DesktopFixture::addEntry(const QString& folder, const QString& relativePath, const QString& lines) {
    return write(folder + u'/' + relativePath,
                 (QStringLiteral("[Desktop Entry]\nType=Application\n") + lines + u'\n').toUtf8());
}

QString DesktopFixture::addIcon(const QString& name, const QColor& color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir_.filePath(QStringLiteral("icons/") + name + QStringLiteral(".png"));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

void DesktopFixture::writeRecentlyUsed(const QList<Use>& uses) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\""
        " xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    int file = 0;
    for (const Use& use : uses) {
        const QByteArray when = use.modified.toUTC().toString(Qt::ISODateWithMs).toUtf8();
        xml += "  <bookmark href=\"file:///tmp/document-" + QByteArray::number(file++) + ".txt\" added=\"" +
               when + "\" modified=\"" + when + "\" visited=\"" + when +
               "\">\n    <info>\n"
               "      <metadata owner=\"http://freedesktop.org\">\n"
               "        <mime:mime-type type=\"text/plain\"/>\n        <bookmark:applications>\n"
               "          <bookmark:application name=\"" +
               use.name.toHtmlEscaped().toUtf8() + "\" exec=\"" + use.exec.toHtmlEscaped().toUtf8() +
               "\" modified=\"" + when + "\" count=\"" + QByteArray::number(use.count) +
               "\"/>\n        </bookmark:applications>\n      </metadata>\n"
               "    </info>\n  </bookmark>\n";
    }
    xml += "</xbel>\n";
    write(dataHome() + QStringLiteral("/recently-used.xbel"), xml);
}

} // namespace corvelle::test

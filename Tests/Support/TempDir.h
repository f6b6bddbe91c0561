#pragma once

#include <QString>
#include <QTemporaryDir>

namespace corvelle::test {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

QByteArray readAll(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
unsigned permissions(const QString& path);

} // namespace corvelle::test

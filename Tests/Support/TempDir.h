#pragma once

#include <QString>
#include <QStringList>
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
// The files under the folder, hidden ones included, whose bytes hold the text.
QStringList filesHolding(const QString& folder, const QByteArray& text);

} // namespace corvelle::test

/*
 * Makes a uniquely named temporary folder in the user's runtime location, with the
 * icons/hicolor/scalable/apps tree inside it, and writes each tray picture there as two SVG files.
 * When there is no runtime location, or the folder or its tree cannot be made, m_folder stays
 * null. In that case path() returns empty and add() returns false.
 */
#include "platform/TrayIconFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

bool writeOnce(const QString &path, const QByteArray &bytes)
{
    // An existing file of that name counts as written and is never replaced.
    if (QFile::exists(path))
        return true;
    // Complete or not at all: the tray may read the file the moment its name is announced.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

TrayIconFolder::TrayIconFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return;
    auto folder = std::make_unique<QTemporaryDir>(QDir(runtime).filePath(QStringLiteral("brevolo-tray-XXXXXX")));
    if (folder->isValid() && QDir(folder->path()).mkpath(QStringLiteral("icons/") + QLatin1String(PicturesFolder)))
        m_folder = std::move(folder);
}

TrayIconFolder::~TrayIconFolder() = default;

QString TrayIconFolder::path() const
{
    return m_folder ? m_folder->filePath(QStringLiteral("icons")) : QString();
}

bool TrayIconFolder::add(const TrayPicture &picture)
{
    if (!m_folder || picture.name.isEmpty())
        return false;
    const QDir folder(QDir(path()).filePath(QString::fromLatin1(PicturesFolder)));
    // The symbolic file is written only when the colour one succeeded.
    return writeOnce(folder.filePath(picture.name + QStringLiteral(".svg")), picture.svg)
            && writeOnce(folder.filePath(picture.name + QStringLiteral("-symbolic.svg")), picture.symbolicSvg);
}

} // namespace platform

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <limits>

namespace platform {

SettingsStore::SettingsStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString SettingsStore::currentUserFilePath()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantreo"), QStringLiteral("Brev"))
        .fileName();
}

SettingsStore SettingsStore::forCurrentUser()
{
    return SettingsStore(currentUserFilePath());
}

std::optional<std::uint32_t> DwordFromText(const QString& text)
{
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    if (!ok || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

std::optional<std::uint32_t> SettingsStore::readDword(const QString& name) const
{
    if (!QFileInfo(m_filePath).isFile())
        return std::nullopt;
    const QSettings settings(m_filePath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(name);
    // An INI file gives back plain text; lists and "@Variant(…)" values come back as other types.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return DwordFromText(value.toString());
}

bool SettingsStore::create() const
{
    const QFileInfo file(m_filePath);
    if (file.exists())
        return file.isFile();
    if (!QDir().mkpath(file.path()))
        return false;
    // NewOnly: a file that appeared meanwhile is not emptied.
    QFile created(m_filePath);
    return created.open(QIODevice::WriteOnly | QIODevice::NewOnly) || QFileInfo(m_filePath).isFile();
}

bool SettingsStore::writeDword(const QString& name, std::uint32_t value) const
{
    QSettings settings(m_filePath, QSettings::IniFormat);
    settings.setValue(name, QString::number(value));
    settings.sync();
    // The sync reads the file once more and reports a format error for parts it could not parse, which it drops
    // from the new file; only an access error means the new file is not in place.
    return settings.status() != QSettings::AccessError;
}

} // namespace platform

#include "platform/IniText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace platform {

namespace {

// A file holding the text, in a folder of its own that goes away with this object. The folder's name is new
// each time, so QSettings' cache, which knows files by their path, never answers from an earlier text.
class ScratchIniFile {
public:
    explicit ScratchIniFile(const QByteArray& text)
    {
        if (!m_folder.isValid())
            return;
        QFile file(path());
        m_ready = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
    }

    bool isReady() const { return m_ready; }
    QString path() const { return m_folder.filePath(QStringLiteral("settings.ini")); }

private:
    QTemporaryDir m_folder;
    bool m_ready = false;
};

} // namespace

std::optional<QVariant> IniValue(const QByteArray& text, const QString& key)
{
    const ScratchIniFile scratch(text);
    if (!scratch.isReady())
        return std::nullopt;
    const QSettings settings(scratch.path(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    return settings.value(key);
}

std::optional<QByteArray> IniWithValue(const QByteArray& text, const QString& key, const QVariant& value)
{
    const ScratchIniFile scratch(text);
    if (!scratch.isReady())
        return std::nullopt;
    {
        QSettings settings(scratch.path(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        // A format error only means that parts of the text were dropped; the new text is still complete.
        if (settings.status() == QSettings::AccessError)
            return std::nullopt;
    }
    QFile written(scratch.path());
    if (!written.open(QIODevice::ReadOnly))
        return std::nullopt;
    return written.readAll();
}

} // namespace platform

// Reading the settings file as the program does at start: the store found for the user (XDG_CONFIG_HOME), created
// when missing, and the preset read. Run by hand: ./bench_settings

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const QString presetName = QStringLiteral("Preset");

// A private settings folder holding `text` as the user's settings file, for as long as it lives.
class SettingsFolder
{
public:
    explicit SettingsFolder(const QByteArray &text)
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path()));
        const QString path = platform::SettingsStore::currentUserFilePath();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            std::abort();
    }
    ~SettingsFolder() { qunsetenv("XDG_CONFIG_HOME"); }

private:
    QTemporaryDir m_folder;
};

// A file as QSettings writes it with a few more keys and sections beside the preset, about 1 kB.
QByteArray writtenByQSettings()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("other.conf"));
    {
        QSettings settings(path, QSettings::IniFormat);
        for (int i = 0; i < 20; ++i)
            settings.setValue(QStringLiteral("Window/Key%1").arg(i), QStringLiteral("some text, number %1").arg(i));
        settings.setValue(QStringLiteral("Recent"), QStringList{QStringLiteral("a b"), QStringLiteral("c;d")});
        settings.setValue(presetName, 195);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the main window does with the settings as it is created (the store member and the preset's loading).
void startUp(benchmark::State &state, const QByteArray &text)
{
    const SettingsFolder folder(text);
    for (auto _ : state) {
        const platform::SettingsStore store = platform::SettingsStore::forCurrentUser();
        store.create();
        benchmark::DoNotOptimize(store.readDword(presetName));
    }
}

void BM_StartUpRead_AsSaved(benchmark::State &state)
{
    startUp(state, "[General]\nPreset=195\n");
}
BENCHMARK(BM_StartUpRead_AsSaved);

void BM_StartUpRead_WrittenByQSettings(benchmark::State &state)
{
    startUp(state, writtenByQSettings());
}
BENCHMARK(BM_StartUpRead_WrittenByQSettings);

// The read alone, from a store already found.
void BM_ReadDword(benchmark::State &state)
{
    const SettingsFolder folder("[General]\nPreset=195\n");
    const platform::SettingsStore store = platform::SettingsStore::forCurrentUser();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.readDword(presetName));
}
BENCHMARK(BM_ReadDword);

} // namespace

BENCHMARK_MAIN();

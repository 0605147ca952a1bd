// Kill-during-save soak of the settings file: a measurement run by hand, not a test.
//
// Usage: save_kill_soak [RUNS]        (1000 unless given)
//
// Every run saves a new preset in a child process (the program's own save, SettingsStore::writeDword) and kills
// it with SIGKILL at a random moment from the start of the save to a little past its usual end. The settings
// file must then hold the old text or the new one, byte for byte. Each kill is followed by a clean save, after
// which nothing but the settings file may be left in its folder, and nothing may have appeared in the (private)
// temporary folder: a save makes no scratch files outside the settings folder.
// Prints the runs, the kills that landed inside the save, the bad files and the left-overs; exits 1 when there
// was a bad file or a left-over.

#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const QString presetName = QStringLiteral("Preset");

// Where the child is, in memory shared with the parent.
enum Stage : int { notStarted, saving, saved };

struct Child
{
    pid_t pid = -1;
    int go = -1; // the parent writes one byte here to start the save
};

// Forks a child that waits for the go byte, then saves `value`.
Child startSave(const platform::SettingsStore &store, std::uint32_t value, std::atomic<int> *stage)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        std::abort();
    stage->store(notStarted);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[1]);
        char byte = 0;
        if (::read(pipeFds[0], &byte, 1) != 1)
            ::_exit(3);
        stage->store(saving);
        const bool ok = store.writeDword(presetName, value);
        stage->store(saved);
        ::_exit(ok ? 0 : 4);
    }
    ::close(pipeFds[0]);
    return {pid, pipeFds[1]};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray savedText(std::uint32_t value)
{
    return "[General]\nPreset=" + QByteArray::number(value) + "\n";
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir work;
    if (!work.isValid())
        return 2;
    // Anything a save put into the temporary folder would be seen here.
    const QString temp = work.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    const QString settings = work.filePath(QStringLiteral("Vantreo/Brev.conf"));
    const QString folder = work.filePath(QStringLiteral("Vantreo"));
    const platform::SettingsStore store(settings);

    auto *stage = static_cast<std::atomic<int> *>(
            ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (stage == MAP_FAILED)
        return 2;
    new (stage) std::atomic<int>(notStarted);

    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::uint32_t> presets(1, 3599);
    if (!store.writeDword(presetName, 180))
        return 2;

    // How long an unhindered save takes, from the go byte to its end, in a child like the killed ones.
    std::vector<double> durations;
    for (int i = 0; i < 21; ++i) {
        const Child child = startSave(store, presets(random), stage);
        const auto start = Clock::now();
        (void)::write(child.go, "g", 1);
        while (stage->load() != saved)
            ;
        durations.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ::close(child.go);
        ::waitpid(child.pid, nullptr, 0);
    }
    std::sort(durations.begin(), durations.end());
    const double medianSave = durations[durations.size() / 2];
    // Kills spread from the go byte to 30 % past the usual end of the save.
    std::uniform_real_distribution<double> killAt(0, medianSave * 1.3);

    int before = 0, inside = 0, after = 0, badFiles = 0, leftovers = 0;
    for (int run = 0; run < runs; ++run) {
        const QByteArray old = fileBytes(settings);
        std::uint32_t value = presets(random);
        while (savedText(value) == old)
            value = presets(random);
        const Child child = startSave(store, value, stage);
        const auto delay = std::chrono::duration<double, std::micro>(killAt(random));
        const auto start = Clock::now();
        (void)::write(child.go, "g", 1);
        while (Clock::now() - start < delay)
            ;
        ::kill(child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
        ::close(child.go);
        switch (stage->load()) {
        case notStarted:
            ++before;
            break;
        case saving:
            ++inside;
            break;
        default:
            ++after;
            break;
        }

        const QByteArray now = fileBytes(settings);
        if (now != old && now != savedText(value)) {
            ++badFiles;
            std::fprintf(stderr, "run %d: bad file after the kill: \"%s\"\n", run, now.toPercentEncoding().constData());
        }

        // The next clean save removes whatever the kill left.
        const std::uint32_t clean = presets(random);
        if (!store.writeDword(presetName, clean) || fileBytes(settings) != savedText(clean)) {
            ++badFiles;
            std::fprintf(stderr, "run %d: the clean save failed\n", run);
        }
        const QStringList left = entriesOf(folder) + entriesOf(temp);
        if (left != QStringList{QStringLiteral("Brev.conf")}) {
            ++leftovers;
            std::fprintf(stderr, "run %d: left over: %s\n", run, qPrintable(left.join(u' ')));
        }
    }
    std::printf("runs: %d\nmedian save: %.0f us\nkills before the save: %d\nkills inside the save: %d\n"
                "kills after the save: %d\nbad files: %d\nleft-overs after the next clean save: %d\n",
                runs, medianSave, before, inside, after, badFiles, leftovers);
    return badFiles == 0 && leftovers == 0 ? 0 : 1;
}

// The ear of the end-to-end runs: it must know the committed alert sound by its notes, and must not take other
// notes, other timing or a cut-short chime for it.

#include "ChimeAnalysis.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

using ChimeAnalysis::HeardNote;
// (onset seconds, hertz) of each tone.
using ToneList = QList<QPair<double, double>>;

// The committed sound's samples, behind its 44-byte header.
std::vector<std::int16_t> CommittedChime()
{
    QFile file(QStringLiteral(BREVOLO_SOURCE_DIR "/resources/sound/alert.wav"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples;
    for (qsizetype at = 44; at + 1 < bytes.size(); at += 2)
        samples.push_back(qFromLittleEndian<qint16>(bytes.constData() + at));
    return samples;
}

// Plain decaying sine tones, after half a second of silence, two seconds in all.
std::vector<std::int16_t> Tones(const ToneList &tones)
{
    const int rate = AlertChime::sampleRate;
    std::vector<double> mix(static_cast<std::size_t>(2.0 * rate));
    for (const auto &[onset, hz] : tones) {
        for (std::size_t i = static_cast<std::size_t>((0.5 + onset) * rate); i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / rate - 0.5 - onset;
            mix[i] += std::exp(-t / 0.7) * std::sin(2.0 * std::numbers::pi * hz * t);
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(6000.0 * mix[i]));
    return samples;
}

QString Problems(const std::vector<HeardNote> &heard)
{
    QStringList lines;
    for (const std::string &problem : ChimeAnalysis::ChimeProblems(heard))
        lines << QString::fromStdString(problem);
    return lines.join(u"; ");
}

} // namespace

class TestChimeAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void committedSoundIsTheChime()
    {
        const std::vector<std::int16_t> samples = CommittedChime();
        QVERIFY(!samples.empty());
        const std::vector<HeardNote> heard = ChimeAnalysis::FindNotes(samples);
        const QString problems = Problems(heard);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // The first note starts with the file: its window is centred on the sound's first samples.
        QVERIFY2(std::abs(heard.front().onsetSeconds) < 0.02, qPrintable(QString::number(heard.front().onsetSeconds)));
    }

    void tones_data()
    {
        QTest::addColumn<ToneList>("tones");
        QTest::addColumn<bool>("isChime");
        const ToneList chime{{0.0, 523.25}, {0.22, 659.26}, {0.44, 783.99}, {0.66, 1046.5}};
        QTest::newRow("the chime's notes as plain tones") << chime << true;
        QTest::newRow("second note a semitone high (F5)")
                << ToneList{{0.0, 523.25}, {0.22, 698.46}, {0.44, 783.99}, {0.66, 1046.5}} << false;
        QTest::newRow("third note 60 ms late")
                << ToneList{{0.0, 523.25}, {0.22, 659.26}, {0.50, 783.99}, {0.66, 1046.5}} << false;
        QTest::newRow("last note missing") << chime.mid(0, 3) << false;
        QTest::newRow("falling instead of rising")
                << ToneList{{0.0, 1046.5}, {0.22, 783.99}, {0.44, 659.26}, {0.66, 523.25}} << false;
        QTest::newRow("one steady tone") << ToneList{{0.0, 440.0}} << false;
    }

    void tones()
    {
        QFETCH(ToneList, tones);
        QFETCH(bool, isChime);
        const std::vector<HeardNote> heard = ChimeAnalysis::FindNotes(Tones(tones));
        const QString problems = Problems(heard);
        QVERIFY2(problems.isEmpty() == isChime,
                 qPrintable(QStringLiteral("heard %1: %2")
                                    .arg(QString::fromStdString(ChimeAnalysis::Describe(heard)), problems)));
        // Onsets are found where the tones begin, whatever they are.
        if (!heard.empty())
            QVERIFY2(std::abs(heard.front().onsetSeconds - 0.5) < ChimeAnalysis::onsetToleranceSeconds,
                     qPrintable(QString::number(heard.front().onsetSeconds)));
    }

    void silenceHasNoSoundAndNoNotes()
    {
        const std::vector<std::int16_t> silence(44100, 0);
        QVERIFY(!ChimeAnalysis::FindSound(silence));
        QVERIFY(ChimeAnalysis::FindNotes(silence).empty());
    }
};

QTEST_GUILESS_MAIN(TestChimeAnalysis)
#include "tst_chime_analysis.moc"

// The committed alert sound: a canonical PCM WAVE file of the agreed format and length, audible but
// not at full scale, starting and ending in silence.

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

// The canonical WAVE header is 44 bytes: the 12-byte RIFF descriptor, the 24-byte "fmt " chunk and
// the 8-byte "data" chunk header.
constexpr qsizetype headerBytes = 44;
// 165498 mono 16-bit samples at 2 bytes each give 330996 bytes.
constexpr qsizetype dataBytes = 330996;

// Writes the lowest `bytes` bytes of `value`, least significant first; for example, le(16, 2)
// gives 0x10 0x00, and any higher bytes are dropped.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// On a failed open this gives an empty array, so the size check in initTestCase fails instead of a
// later test reading past the end.
QByteArray soundFile()
{
    QFile file(QStringLiteral(BREVOLO_SOURCE_DIR "/resources/sound/alert.wav"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAlertSound : public QObject
{
    Q_OBJECT

    QByteArray wav;
    // Filled by initTestCase, one value for each two-byte pair after the header.
    std::vector<int> samples; // signed 16-bit values

private slots:
    void initTestCase()
    {
        wav = soundFile();
        QCOMPARE(wav.size(), headerBytes + dataBytes);
        // The bound `at + 1 < wav.size()` reads only whole samples, starting at byte 44.
        for (qsizetype at = headerBytes; at + 1 < wav.size(); at += 2)
            samples.push_back(qFromLittleEndian<qint16>(wav.constData() + at));
    }

    void header_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("RIFF tag") << 0 << QByteArray("RIFF");
        // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes
        // plus the data.
        QTest::newRow("RIFF size: all after it") << 4 << le(36 + dataBytes, 4);
        QTest::newRow("WAVE tag") << 8 << QByteArray("WAVE");
        QTest::newRow("fmt tag") << 12 << QByteArray("fmt ");
        QTest::newRow("fmt size") << 16 << le(16, 4);
        QTest::newRow("PCM") << 20 << le(1, 2);
        QTest::newRow("mono") << 22 << le(1, 2);
        QTest::newRow("44100 Hz") << 24 << le(44100, 4);
        // 44100 samples per second times 1 channel times 2 bytes is 88200; block align is 1
        // channel times 2 bytes.
        QTest::newRow("bytes per second") << 28 << le(88200, 4);
        QTest::newRow("block align") << 32 << le(2, 2);
        QTest::newRow("16 bits") << 34 << le(16, 2);
        QTest::newRow("data tag") << 36 << QByteArray("data");
        QTest::newRow("data size") << 40 << le(dataBytes, 4);
    }

    void header()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QCOMPARE(wav.mid(offset, bytes.size()), bytes);
    }

    void lengthIsAboutThreeAndThreeQuarterSeconds()
    {
        QCOMPARE(samples.size(), std::size_t(165498));
        // 165498 / 44100 is 3.7527 seconds; times 100 that is 375.27, which rounds to 375.
        QCOMPARE(qRound(samples.size() / 44100.0 * 100), 375);
    }

    void peakIsClearlyBelowFullScaleButAudible()
    {
        // The comparison is by absolute value, so a negative peak of -20000 counts as 20000. The
        // bounds follow from full scale 32768: times 10^(-9/20), about 0.354, gives about 11600,
        // and times 10^(-3/20), about 0.708, gives about 23200.
        const int peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                    [](int a, int b) { return std::abs(a) < std::abs(b); }));
        // Between -9 and -3 dBFS.
        QVERIFY2(peak >= 11600 && peak <= 23200, qPrintable(QString::number(peak)));
    }

    void startsAndEndsInSilence()
    {
        const auto loudest = [](auto first, auto last) {
            int m = 0;
            for (auto it = first; it != last; ++it)
                m = std::max(m, std::abs(*it));
            return m;
        };
        // At 44100 Hz, 22 samples are about half a millisecond and 441 samples are 10 ms. 330 is
        // about 1% of full scale, and 33 is about 0.1%, which is -60 dB.
        QVERIFY(std::abs(samples.front()) <= 16);
        QVERIFY(std::abs(samples.back()) <= 16);
        // The note rises over milliseconds rather than jumping in: the first half millisecond stays quiet.
        QVERIFY(loudest(samples.begin(), samples.begin() + 22) < 330);
        // The last 10 ms are below -60 dBFS.
        QVERIFY(loudest(samples.end() - 441, samples.end()) < 33);
    }
};

// No GUI is needed, because the file is only read as bytes.
QTEST_GUILESS_MAIN(TestAlertSound)
#include "tst_alert_sound.moc"

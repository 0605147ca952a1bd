#include "platform/FileVersionNote.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::FileVersion;

namespace {

// Appends an integer of the given width in the given byte order.
void put(QByteArray &out, std::uint64_t value, int width, bool bigEndian)
{
    for (int i = 0; i < width; ++i) {
        // Byte i of the value goes out in position i counted from the chosen end. For width 4,
        // big-endian and 0x01020304, i = 0 gives shift 24, so 0x01 is written first; little-endian
        // writes 0x04 first.
        const int shift = 8 * (bigEndian ? width - 1 - i : i);
        out.append(char((value >> shift) & 0xFF));
    }
}

// Builds one ELF note: name size, description size and type as 4-byte words, then the name with
// its terminator and the description, each padded to a multiple of 4. For "FDO" and the 53-byte
// package text that is 12 + 4 + 56 = 72 bytes.
QByteArray note(const QByteArray &owner, std::uint32_t type, const QByteArray &description, bool bigEndian)
{
    QByteArray out;
    QByteArray name = owner + '\0';
    put(out, std::uint64_t(name.size()), 4, bigEndian);
    put(out, std::uint64_t(description.size()), 4, bigEndian);
    put(out, type, 4, bigEndian);
    // The outer % 4 keeps an already aligned size from getting four bytes of padding: a size of 4
    // gives (4 - 0) % 4 = 0, while 53 gives 3.
    out += name + QByteArray((4 - name.size() % 4) % 4, '\0');
    out += description + QByteArray((4 - description.size() % 4) % 4, '\0');
    return out;
}

// A minimal ELF file: header, the note area, and either a section header table with one note section or a
// program header table with one note segment.
QByteArray elf(bool wide, bool bigEndian, const QByteArray &notes, bool asSegment)
{
    // 64-bit headers are 64 bytes and 32-bit ones 52, so the notes start right after the header in
    // either class.
    const int headerSize = wide ? 64 : 52;
    // Program header entries are 56 or 32 bytes, and section header entries 64 or 40, by class.
    const int entrySize = asSegment ? (wide ? 56 : 32) : (wide ? 64 : 40);
    const std::uint64_t notesAt = std::uint64_t(headerSize);
    // The one-entry table follows the notes directly, so its offset depends on the note bytes
    // given.
    const std::uint64_t tableAt = notesAt + std::uint64_t(notes.size());
    const int word = wide ? 8 : 4;

    // The explicit length keeps exactly the four magic bytes.
    QByteArray out("\x7f"
                   "ELF",
                   4);
    // The identification bytes give the class (2 for 64-bit, 1 for 32-bit), the byte order (2 for
    // big-endian, 1 for little) and version 1.
    out += char(wide ? 2 : 1);
    out += char(bigEndian ? 2 : 1);
    out += char(1);
    // Nine zero bytes fill the identification to its 16 bytes, so the typed fields start where a
    // reader looks for them.
    out += QByteArray(9, '\0');
    put(out, 2, 2, bigEndian); // executable
    put(out, 62, 2, bigEndian); // machine
    put(out, 1, 4, bigEndian); // version
    put(out, 0, word, bigEndian); // entry
    // Only the table being built gets an offset; the other table's offset stays 0.
    put(out, asSegment ? tableAt : 0, word, bigEndian);
    put(out, asSegment ? 0 : tableAt, word, bigEndian);
    put(out, 0, 4, bigEndian); // flags
    put(out, std::uint64_t(headerSize), 2, bigEndian);
    // Entry size and count are set for the built table and left 0 for the other one, so a reader
    // has exactly one table to walk.
    put(out, asSegment ? std::uint64_t(entrySize) : 0, 2, bigEndian);
    put(out, asSegment ? 1 : 0, 2, bigEndian);
    put(out, asSegment ? 0 : std::uint64_t(entrySize), 2, bigEndian);
    put(out, asSegment ? 0 : 1, 2, bigEndian);
    // With no name table, the note can only be found by its section type or segment type, never by
    // a section name.
    put(out, 0, 2, bigEndian); // section name table index
    out += notes;

    QByteArray entry;
    if (asSegment) {
        put(entry, 4, 4, bigEndian); // PT_NOTE
        // A 64-bit program header has its flags word right after the type; a 32-bit one has it
        // after the two sizes, which the other branch writes.
        if (wide)
            put(entry, 4, 4, bigEndian);
        put(entry, notesAt, word, bigEndian);
        put(entry, 0, word, bigEndian);
        put(entry, 0, word, bigEndian);
        if (!wide) {
            put(entry, std::uint64_t(notes.size()), 4, bigEndian);
            put(entry, std::uint64_t(notes.size()), 4, bigEndian);
            put(entry, 4, 4, bigEndian);
        } else {
            put(entry, std::uint64_t(notes.size()), 8, bigEndian);
            put(entry, std::uint64_t(notes.size()), 8, bigEndian);
        }
    } else {
        // Section entry: name offset 0, type, a flags word, address 0, then the offset and size of
        // the note area.
        put(entry, 0, 4, bigEndian);
        put(entry, 7, 4, bigEndian); // SHT_NOTE
        put(entry, 2, word, bigEndian);
        put(entry, 0, word, bigEndian);
        put(entry, notesAt, word, bigEndian);
        put(entry, std::uint64_t(notes.size()), word, bigEndian);
    }
    // Zero-fills the fields that are not written, such as alignment and link, up to the full entry
    // size.
    entry.resize(entrySize, '\0');
    return out + entry;
}

// The description a matching note carries; its version is what the found-version checks expect.
const QByteArray packageJson = R"({"type":"deb","name":"brevolo","version":"2.1.15.35"})";

} // namespace

class TestFileVersionNote : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Truncate matters because syntheticElf reuses one file name for every row, and a shorter
    // image must not keep the tail of a longer one.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(bytes);
        return path;
    }

    // Empty when the program's own file cannot be opened; callers check the size before relying on
    // it.
    static QByteArray ownImage()
    {
        QFile self(QCoreApplication::applicationFilePath());
        return self.open(QIODevice::ReadOnly) ? self.readAll() : QByteArray();
    }

private slots:
    void ownProgramFile_carriesTheBuildVersion()
    {
        const auto version = platform::ReadFileVersion(QCoreApplication::applicationFilePath());
        QVERIFY(version.has_value());
        QCOMPARE(*version, (FileVersion{2, 1, 15, 35}));
    }

    void syntheticElf_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<bool>("found");
        const QByteArray ours = note("FDO", 0xcafe1a7e, packageJson, false);
        const QByteArray oursBig = note("FDO", 0xcafe1a7e, packageJson, true);
        // A note with another owner and type, and a 20-byte description that needs no padding (36
        // bytes in all), placed in front of ours in one row.
        const QByteArray buildId = note("GNU", 3, QByteArray(20, '\x5a'), false);
        QTest::newRow("64-bit section") << elf(true, false, ours, false) << true;
        QTest::newRow("64-bit segment") << elf(true, false, ours, true) << true;
        QTest::newRow("32-bit big-endian section") << elf(false, true, oursBig, false) << true;
        QTest::newRow("32-bit big-endian segment") << elf(false, true, oursBig, true) << true;
        QTest::newRow("after another note") << elf(true, false, buildId + ours, false) << true;
        QTest::newRow("only another note") << elf(true, false, buildId, false) << false;
        QTest::newRow("other owner") << elf(true, false, note("FDX", 0xcafe1a7e, packageJson, false), false) << false;
        QTest::newRow("other type") << elf(true, false, note("FDO", 0xcafe1a7f, packageJson, false), false) << false;
        QTest::newRow("not JSON") << elf(true, false, note("FDO", 0xcafe1a7e, "version 2.1.15.35", false), false)
                                  << false;
        QTest::newRow("no version field")
                << elf(true, false, note("FDO", 0xcafe1a7e, R"({"type":"deb"})", false), false) << false;
        QTest::newRow("three parts") << elf(true, false, note("FDO", 0xcafe1a7e, R"({"version":"2.1.15"})", false),
                                            false)
                                     << false;
        // The name size word is little-endian here, so these two bytes turn 4 into 0x7f0000ff, far
        // beyond the note area.
        QByteArray hugeName = ours;
        hugeName[0] = '\xff';
        hugeName[3] = '\x7f';
        QTest::newRow("name size past the area") << elf(true, false, hugeName, false) << false;
        QByteArray hugeDescription = ours;
        // The description size becomes 0xff0000f0, near the 32-bit limit, so adding padding or an
        // offset to it can wrap a 32-bit sum.
        hugeDescription[4] = '\xf0';
        hugeDescription[7] = '\xff';
        QTest::newRow("description size past the area") << elf(true, false, hugeDescription, false) << false;
        QByteArray badTable = elf(true, false, ours, false);
        // Bytes 40 to 47 of a 64-bit header hold the section table offset.
        badTable[40] = '\xff'; // section header table far past the end
        badTable[46] = '\x7f';
        QTest::newRow("table past the end") << badTable << false;
        QByteArray manyEntries = elf(true, false, ours, false);
        // Bytes 60 and 61 hold the section count. The row still expects the note to be found, so
        // the reader must not give up on the table because its count overruns the file.
        manyEntries[60] = '\xff'; // 65535 sections in a file of a few hundred bytes
        manyEntries[61] = '\xff';
        QTest::newRow("too many entries") << manyEntries << true;
        QByteArray badClass = elf(true, false, ours, false);
        // Class byte 3 is neither 32-bit nor 64-bit.
        badClass[4] = 3;
        QTest::newRow("unknown class") << badClass << false;
        // Twenty bytes stop inside the header, before any table offset.
        QTest::newRow("header only") << elf(true, false, ours, false).left(20) << false;
        QTest::newRow("text file") << QByteArray("#!/bin/sh\necho 2.1.15.35\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void syntheticElf()
    {
        QFETCH(QByteArray, image);
        QFETCH(bool, found);
        const auto fromImage = platform::FileVersionFromElfImage(image);
        QCOMPARE(fromImage.has_value(), found);
        if (found)
            QCOMPARE(*fromImage, (FileVersion{2, 1, 15, 35}));
        const QString path = writeFile(QStringLiteral("synthetic"), image);
        // The file reader must give the same answer as the in-memory reader, whether a version or
        // nothing.
        QCOMPARE(platform::ReadFileVersion(path), fromImage);
    }

    // Every prefix of a real program file: the reader must stop at the file's end, never read past it.
    void truncatedProgramFile_neverReadsPastTheEnd()
    {
        const QByteArray image = ownImage();
        QVERIFY(image.size() > 4096);
        // Lengths cover an empty image, a cut magic, a cut identification, one byte short of a
        // 64-bit header, an exact header, and larger cuts. A prefix may lose the note but must
        // never yield another version.
        for (qsizetype length : {qsizetype(0), qsizetype(4), qsizetype(17), qsizetype(63), qsizetype(64),
                                 qsizetype(1000), image.size() / 2, image.size() - 1}) {
            const auto version = platform::FileVersionFromElfImage(image.left(length));
            if (version)
                QCOMPARE(*version, (FileVersion{2, 1, 15, 35}));
        }
        // The whole image must still hold the note, so the prefixes above are not trivially empty.
        QVERIFY(platform::FileVersionFromElfImage(image).has_value());
    }

    void programFileWithoutNote_givesNothing()
    {
        QByteArray image = ownImage();
        const QByteArray owner("FDO\0", 4);
        qsizetype at = -1;
        // Each "FDO\0" becomes "FDX\0", so no note with the expected owner is left anywhere in the
        // file.
        while ((at = image.indexOf(owner, at + 1)) >= 0)
            image[at + 2] = 'X';
        QCOMPARE(platform::FileVersionFromElfImage(image), std::nullopt);
    }

    void notRegularFiles_giveNothing()
    {
        // A folder, a missing path and an empty path all give nothing rather than an error.
        QCOMPARE(platform::ReadFileVersion(m_dir.path()), std::nullopt);
        QCOMPARE(platform::ReadFileVersion(m_dir.filePath(QStringLiteral("missing"))), std::nullopt);
        QCOMPARE(platform::ReadFileVersion(QString()), std::nullopt);
    }

    void parseVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The rows accept four plain decimal parts of at most 65535 each, and refuse signs, empty
        // parts, a fifth part and trailing blanks.
        QTest::newRow("ours") << "2.1.15.35" << true;
        QTest::newRow("largest") << "65535.65535.65535.65535" << true;
        QTest::newRow("part too large") << "65536.0.0.0" << false;
        QTest::newRow("signed") << "+2.1.15.35" << false;
        QTest::newRow("empty part") << "2..15.35" << false;
        QTest::newRow("five parts") << "2.1.15.35.1" << false;
        QTest::newRow("blank") << "2.1.15.35 " << false;
        QTest::newRow("empty") << "" << false;
    }

    void parseVersion()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(platform::ParseFileVersion(text).has_value(), valid);
    }
};

QTEST_GUILESS_MAIN(TestFileVersionNote)
#include "tst_file_version_note.moc"

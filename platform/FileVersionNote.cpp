#include "platform/FileVersionNote.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace platform {

namespace {

constexpr std::uint32_t sectionTypeNote = 7; // SHT_NOTE
constexpr std::uint32_t segmentTypeNote = 4; // PT_NOTE
constexpr std::uint32_t packageNoteType = 0xcafe1a7e;
// A package note is a few hundred bytes; a note area larger than this is not ours to read.
constexpr std::uint64_t maxNoteAreaBytes = 1 << 20;

// Reads fixed-size fields of the ELF file with the file's byte order, refusing anything past its end.
class ElfReader
{
public:
    ElfReader(QIODevice &file, bool bigEndian)
        : m_file(file), m_size(static_cast<std::uint64_t>(file.size())), m_bigEndian(bigEndian)
    {
    }

    std::uint64_t size() const { return m_size; }

    std::optional<QByteArray> bytes(std::uint64_t offset, std::uint64_t count)
    {
        if (offset > m_size || count > m_size - offset || !m_file.seek(static_cast<qint64>(offset)))
            return std::nullopt;
        QByteArray data = m_file.read(static_cast<qint64>(count));
        if (static_cast<std::uint64_t>(data.size()) != count)
            return std::nullopt;
        return data;
    }

    std::uint64_t number(const QByteArray &data, qsizetype offset, int width) const
    {
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const int index = m_bigEndian ? i : width - 1 - i;
            value = (value << 8) | static_cast<std::uint8_t>(data[offset + index]);
        }
        return value;
    }

private:
    QIODevice &m_file;
    std::uint64_t m_size;
    bool m_bigEndian;
};

std::uint64_t alignTo4(std::uint64_t n)
{
    return (n + 3) & ~std::uint64_t(3);
}

std::optional<FileVersion> versionFromPackageJson(const QByteArray &description)
{
    const QByteArray json =
            description.left(description.indexOf('\0') < 0 ? description.size() : description.indexOf('\0'));
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    return ParseFileVersion(document.object().value(QStringLiteral("version")).toString());
}

// Walks the notes of one note area (a section or a segment) for the package note.
std::optional<FileVersion> versionFromNotes(const ElfReader &reader, const QByteArray &area)
{
    const auto size = static_cast<std::uint64_t>(area.size());
    std::uint64_t at = 0;
    while (size - at >= 12) {
        const std::uint64_t nameSize = reader.number(area, static_cast<qsizetype>(at), 4);
        const std::uint64_t descriptionSize = reader.number(area, static_cast<qsizetype>(at + 4), 4);
        const std::uint64_t type = reader.number(area, static_cast<qsizetype>(at + 8), 4);
        const std::uint64_t nameAt = at + 12;
        const std::uint64_t descriptionAt = nameAt + alignTo4(nameSize);
        if (alignTo4(nameSize) > size - nameAt || alignTo4(descriptionSize) > size - descriptionAt)
            return std::nullopt;
        const QByteArray name = area.mid(static_cast<qsizetype>(nameAt), static_cast<qsizetype>(nameSize));
        if (type == packageNoteType && name == QByteArray("FDO", 4))
            return versionFromPackageJson(
                    area.mid(static_cast<qsizetype>(descriptionAt), static_cast<qsizetype>(descriptionSize)));
        at = descriptionAt + alignTo4(descriptionSize);
    }
    return std::nullopt;
}

struct TableLayout
{
    std::uint64_t offset;
    std::uint64_t entrySize;
    std::uint64_t count;
};

// Looks through the entries of the section or program header table for note areas.
std::optional<FileVersion> versionFromTable(ElfReader &reader, const TableLayout &table, bool wide, bool sections)
{
    const std::uint64_t minimumEntry = sections ? (wide ? 64 : 40) : (wide ? 56 : 32);
    if (table.count == 0 || table.entrySize < minimumEntry)
        return std::nullopt;
    for (std::uint64_t i = 0; i < table.count; ++i) {
        const auto entry = reader.bytes(table.offset + i * table.entrySize, minimumEntry);
        if (!entry)
            return std::nullopt;
        const std::uint64_t type = reader.number(*entry, sections ? 4 : 0, 4);
        if (type != (sections ? sectionTypeNote : segmentTypeNote))
            continue;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        if (sections) {
            offset = reader.number(*entry, wide ? 24 : 16, wide ? 8 : 4);
            size = reader.number(*entry, wide ? 32 : 20, wide ? 8 : 4);
        } else {
            offset = reader.number(*entry, wide ? 8 : 4, wide ? 8 : 4);
            size = reader.number(*entry, wide ? 32 : 16, wide ? 8 : 4);
        }
        if (size > maxNoteAreaBytes)
            continue;
        if (const auto area = reader.bytes(offset, size))
            if (const auto version = versionFromNotes(reader, *area))
                return version;
    }
    return std::nullopt;
}

std::optional<FileVersion> versionFromElf(QIODevice &file)
{
    const QByteArray ident = file.read(16);
    if (ident.size() != 16
        || !ident.startsWith("\x7f"
                             "ELF"))
        return std::nullopt;
    const char elfClass = ident[4];
    const char byteOrder = ident[5];
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2))
        return std::nullopt;
    const bool wide = elfClass == 2;
    ElfReader reader(file, byteOrder == 2);
    const auto header = reader.bytes(0, wide ? 64 : 52);
    if (!header)
        return std::nullopt;
    const int word = wide ? 8 : 4;
    const TableLayout programHeaders{reader.number(*header, wide ? 32 : 28, word),
                                     reader.number(*header, wide ? 54 : 42, 2),
                                     reader.number(*header, wide ? 56 : 44, 2)};
    const TableLayout sectionHeaders{reader.number(*header, wide ? 40 : 32, word),
                                     reader.number(*header, wide ? 58 : 46, 2),
                                     reader.number(*header, wide ? 60 : 48, 2)};
    if (const auto version = versionFromTable(reader, sectionHeaders, wide, true))
        return version;
    return versionFromTable(reader, programHeaders, wide, false);
}

} // namespace

std::optional<FileVersion> ParseFileVersion(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    FileVersion version{};
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts[i];
        bool ok = false;
        const uint number = part.toUInt(&ok, 10);
        const bool onlyDigits = !part.isEmpty()
                && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!ok || !onlyDigits || number > 0xFFFF)
            return std::nullopt;
        version[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(number);
    }
    return version;
}

std::optional<FileVersion> ReadFileVersion(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return versionFromElf(file);
}

std::optional<FileVersion> FileVersionFromElfImage(const QByteArray &image)
{
    QBuffer buffer;
    buffer.setData(image);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    return versionFromElf(buffer);
}

} // namespace platform

/*
 * Turns command-line text into typed values for the display's writable properties, checking every
 * value before anything is written. PropertyValueFromText picks a parser by the property's type:
 * enumerations by key name, int as signed decimal, uint as a colour, QPixmap by reading an image
 * file, and QString unchanged. Each parser either returns a QVariant or fills error and returns
 * nothing. ResolveAssignments looks up each name on the given meta-object and stops at the first
 * failure, so a caller gets either all the writes in order or one message.
 */
#include "display/tools/PropertyText.h"

#include "display/IndicatorColors.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMetaEnum>
#include <QPixmap>

#include <algorithm>

using namespace BrevoloDisplay;

namespace {

std::optional<QVariant> enumerationValue(const QMetaProperty &property, const QString &text, QString &error)
{
    const QMetaEnum enumeration = property.enumerator();
    bool ok = false;
    // An empty key is refused before keyToValue is asked, which leaves ok false. Any name that is
    // not a key ends in the same error, which lists every key of the enumeration.
    const int value = text.isEmpty() ? -1 : enumeration.keyToValue(text.toLatin1().constData(), &ok);
    if (!ok) {
        QStringList names;
        for (int i = 0; i < enumeration.keyCount(); ++i)
            names << QString::fromLatin1(enumeration.key(i));
        error = QStringLiteral("%1 wants one of %2, not \"%3\"")
                        .arg(QString::fromLatin1(property.name()), names.join(u", "), text);
        return std::nullopt;
    }
    // The key's int is converted to the property's own enumeration type, so that the later write
    // through QMetaProperty receives the type the property declares.
    QVariant variant(value);
    if (!variant.convert(property.metaType())) {
        error = QStringLiteral("%1 cannot take \"%2\"").arg(QString::fromLatin1(property.name()), text);
        return std::nullopt;
    }
    return variant;
}

bool allDigits(QStringView text, int base)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [base](QChar c) {
        return (c >= u'0' && c <= u'9') || (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
    });
}

std::optional<QVariant> integerValue(const QMetaProperty &property, const QString &text, QString &error)
{
    // Decimal with an optional minus sign; no spaces, no plus, no other base. toInt reports overflow.
    bool ok = false;
    // A leading minus is stripped only for the digit check, and toInt still parses the whole text.
    // A lone "-" leaves nothing to check and fails, as do "+5" and " 5".
    const QStringView digits = text.startsWith(u'-') ? QStringView(text).mid(1) : QStringView(text);
    const int value = allDigits(digits, 10) ? text.toInt(&ok, 10) : 0;
    if (!ok) {
        error = QStringLiteral("%1 wants a whole number, not \"%2\"").arg(QString::fromLatin1(property.name()), text);
        return std::nullopt;
    }
    return QVariant(value);
}

std::optional<QVariant> colorValue(const QMetaProperty &property, const QString &text, QString &error)
{
    // Names are tried first; only when ColorFromName knows no such name is the text read as a
    // number.
    if (const std::optional<TColor> named = ColorFromName(text))
        return QVariant(uint(*named));
    // A 32-bit number, decimal or hexadecimal after "0x"; toUInt reports overflow.
    bool ok = false;
    uint value = 0;
    // "0X" is accepted too. "0x" with no digits after it fails the digit check, and a minus sign
    // fails both branches, so a negative number never reaches toUInt. For example, "0x000000FF"
    // gives 255.
    if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        if (allDigits(QStringView(text).mid(2), 16))
            value = text.mid(2).toUInt(&ok, 16);
    } else if (allDigits(text, 10)) {
        value = text.toUInt(&ok, 10);
    }
    if (!ok) {
        error = QStringLiteral("%1 wants a colour (0x00BBGGRR, a decimal number or a name such as clBtnFace), "
                               "not \"%2\"")
                        .arg(QString::fromLatin1(property.name()), text);
        return std::nullopt;
    }
    return QVariant(value);
}

std::optional<QVariant> materialValue(const QMetaProperty &property, const QString &text, QString &error)
{
    // Only a regular file is opened: reading a FIFO waits for a writer that may never come, a device may never end.
    const QFileInfo file(text);
    // A path that does not exist passes this check and fails below with the reader's own message.
    if (file.exists() && !file.isFile()) {
        error = QStringLiteral("%1: \"%2\" is not a regular file").arg(QString::fromLatin1(property.name()), text);
        return std::nullopt;
    }
    QImageReader reader(text);
    const QImage image = reader.read();
    if (image.isNull()) {
        error = QStringLiteral("%1: cannot read the image \"%2\": %3")
                        .arg(QString::fromLatin1(property.name()), text, reader.errorString());
        return std::nullopt;
    }
    // The image is handed back as a QPixmap, the type that the dispatcher routes to this parser.
    return QVariant(QPixmap::fromImage(image));
}

} // namespace

std::optional<QVariant> PropertyValueFromText(const QMetaProperty &property, const QString &text, QString &error)
{
    // This is checked before the type switch, because an enumeration property's meta type is its
    // own enum and not Int.
    if (property.isEnumType())
        return enumerationValue(property, text, error);
    switch (property.metaType().id()) {
    case QMetaType::Int:
        return integerValue(property, text, error);
    case QMetaType::UInt:
        // Every uint property is read as a colour.
        return colorValue(property, text, error);
    case QMetaType::QPixmap:
        return materialValue(property, text, error);
    case QMetaType::QString:
        return QVariant(text);
    default:
        error = QStringLiteral("%1 cannot be given as text").arg(QString::fromLatin1(property.name()));
        return std::nullopt;
    }
}

std::optional<std::vector<PropertyWrite>>
ResolveAssignments(const QMetaObject &meta, const std::vector<PropertyAssignment> &assignments, QString &error)
{
    std::vector<PropertyWrite> writes;
    writes.reserve(assignments.size());
    for (const PropertyAssignment &assignment : assignments) {
        // indexOfProperty gives -1 for a name it does not know, and an index below propertyOffset
        // for one inherited from a base class, such as QObject's objectName. Both cases, and
        // read-only properties, are reported as unknown. Names are matched case-sensitively.
        const int index = meta.indexOfProperty(assignment.name.toLatin1().constData());
        if (index < meta.propertyOffset() || !meta.property(index).isWritable()) {
            error = QStringLiteral("unknown property \"%1\"").arg(assignment.name);
            return std::nullopt;
        }
        const QMetaProperty property = meta.property(index);
        // The parser fills error itself, so a bad value comes back with its own message.
        std::optional<QVariant> value = PropertyValueFromText(property, assignment.value, error);
        if (!value)
            return std::nullopt;
        writes.push_back({property, std::move(*value)});
    }
    return writes;
}

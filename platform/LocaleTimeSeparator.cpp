#include "platform/LocaleTimeSeparator.h"

#include <langinfo.h>
#include <locale.h>

namespace platform {

namespace {

constexpr QChar defaultSeparator(u':');

// The composite conversions spelled out, so that the first hour conversion is followed by its separator.
QString expandComposites(QString format)
{
    format.replace(QLatin1String("%T"), QLatin1String("%H:%M:%S"));
    format.replace(QLatin1String("%R"), QLatin1String("%H:%M"));
    format.replace(QLatin1String("%r"), QLatin1String("%I:%M:%S %p"));
    return format;
}

bool isHourOrMinute(QChar conversion)
{
    return QStringView(u"HIklM").contains(conversion);
}

} // namespace

QChar TimeSeparatorFromTimeFormat(const QString &timeFormat)
{
    const QString format = expandComposites(timeFormat);
    for (qsizetype i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != u'%')
            continue;
        qsizetype conversion = i + 1;
        // glibc's flags and the E and O modifiers may stand between '%' and the conversion character
        while (conversion < format.size() && QStringView(u"_-0^#EO").contains(format[conversion]))
            ++conversion;
        if (conversion >= format.size())
            break;
        if (!isHourOrMinute(format[conversion])) {
            i = conversion;
            continue;
        }
        const qsizetype next = conversion + 1;
        if (next >= format.size() || format[next] == u'%' || format[next].isSurrogate())
            return defaultSeparator;
        const QChar candidate = format[next];
        return candidate.isPunct() || candidate.isSymbol() ? candidate : defaultSeparator;
    }
    return defaultSeparator;
}

QChar TimeSeparatorOfLocale(const char *localeName)
{
    locale_t locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, localeName ? localeName : "", locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return defaultSeparator;
    const QChar separator = TimeSeparatorFromTimeFormat(QString::fromLocal8Bit(nl_langinfo_l(T_FMT, locale)));
    freelocale(locale);
    return separator;
}

QChar UserTimeSeparator()
{
    return TimeSeparatorOfLocale("");
}

} // namespace platform

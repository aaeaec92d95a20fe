#include "link/LogEntry.h"

#include "link/CommandBuilder.h"

namespace {

// The locale's long time format without its time-zone part: the log says
// local time and nothing more.
QString timeWithSecondsFormat(const QLocale &locale)
{
    const QString longFormat = locale.timeFormat(QLocale::LongFormat);
    QString format;
    bool quoted = false;
    for (QChar c : longFormat) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            format += c;
    }
    return format.trimmed();
}

}

QString logTimeStampLine(const QDateTime &when, const QLocale &locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() < QTime(0, 0, 1))
        return date;
    return date + u' ' + locale.toString(when.time(), timeWithSecondsFormat(locale));
}

QString logDetailLine(const EepromWrite &write)
{
    // Wraps at 32 bits: a write of no bytes at address 0 ends at FFFFFFFF.
    const auto endAddress = static_cast<std::int32_t>(static_cast<std::uint32_t>(write.startAddress)
                                                      + static_cast<std::uint32_t>(write.byteCount) - 1u);
    return QStringLiteral("File: ") + write.convertedFileName + QStringLiteral(" Res:")
        + QString::number(write.bmpWidth) + u'x' + QString::number(write.bmpHeight) + QStringLiteral(" Bytes: ")
        + QString::number(write.byteCount) + QStringLiteral(" Addr: ") + wordField(write.startAddress)
        + QStringLiteral(" to ") + wordField(endAddress);
}

#pragma once
// What the configuration server sends back besides JSON: its date texts and the
// BSON answer that carries a configuration file.
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The class library's date-time: days since 30 December 1899, local time.
using TDateTime = double;

// "YYYY-MM-DDTHH:NN:SS.mmm +HH:NN": milliseconds and offset may be missing; a
// positive offset is added to the time, a negative one stops the reading. 0 when
// fewer than six numbers are read or they make no valid date-time.
TDateTime ParseServerDate(const QString& text);

QDateTime DateTimeFromDays(TDateTime value);
TDateTime DaysFromDateTime(const QDateTime& value);
// ISO 8601 in local time with the PC's offset from UTC ("2024-05-01T10:20:30.000+03:00").
QString DateTimeToIso(TDateTime value);

// From the answer to a file download: the "content" of the last file found in
// the first array of the document, followed by one zero byte. False with a
// message when the document cannot be read.
bool ReadDownloadedFile(const QByteArray& bson, QByteArray* content, QString* error);

#pragma once

#include "core/NumberFormat.h"

#include <QString>
#include <QStringView>
#include <QVariant>

namespace core {

// The formats in which the program shows dates and times, and in which a
// user types them: day first with dots, a 24-hour clock with seconds.
// Texts stored in files, SQL or settings have formats of their own and do
// not use these.
inline constexpr QStringView DateDisplayFormat = u"dd.MM.yyyy";
inline constexpr QStringView TimeDisplayFormat = u"HH:mm:ss";
inline constexpr QStringView DateTimeDisplayFormat = u"dd.MM.yyyy HH:mm:ss";

// The text a value shows where nothing else asks for a format of its own:
// a grid cell, a report field, a spreadsheet cell read as text.
//
//   null, binary data     ""
//   bool                  "True" / "False", the texts the database keeps its
//                         flags in
//   integers              plain digits without grouping ("12345"): keys,
//                         codes, counts and barcodes far more often than
//                         amounts
//   core::Decimal         grouped, with all its places ("1.234,50")
//   double                up to 15 significant digits, no grouping and never
//                         an exponent ("1234,5", "0,0000001")
//   date, time            the display formats above
//   text                  as it stands
//
// Grouping and the decimal mark are NumberFormatter's process-wide
// separators.
QString displayText(const QVariant& value);
// The same with other separators, for text read under another locale.
QString displayText(const QVariant& value, const NumberFormatter::Separators& separators);

} // namespace core

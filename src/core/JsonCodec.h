// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <optional>

namespace orvel {

// JSON for the settings file. Qt's own JSON turns 1.0 into 1 on the way in and
// out, which would change a stored double into an integer at the first save;
// this codec keeps the two apart: a number written without fraction or
// exponent is an integer (qlonglong), any other number is a double.
//
// Decoding is strict (RFC 8259): anything else, including trailing text,
// gives nothing. Objects become QVariantMap, arrays QVariantList, null an
// invalid QVariant.
std::optional<QVariant> jsonDecode(QByteArrayView text);

// Encodes strings, booleans, integers, doubles, QVariantMap and QVariantList;
// doubles always carry a fraction or an exponent, non-finite ones and any other
// type become null. Indented output ends with a newline.
QByteArray jsonEncode(const QVariant &value, bool indented = true);

} // namespace orvel

#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <functional>

namespace TestSupport {

// Adds rows of the columns "payload" and "expected" for an encoder that writes the
// bytes 0 to 127 and drops the others: `count` random payloads as they are, then
// `count` / 3 of them with bytes from 128 up inserted, expected without those bytes.
void addAsciiRoundTripRows(QRandomGenerator &random, const std::function<QByteArray(QRandomGenerator &)> &payload,
                           int count);

QByteArray withoutHighBytes(const QByteArray &payload);

} // namespace TestSupport

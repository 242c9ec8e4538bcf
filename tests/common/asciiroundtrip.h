#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <functional>

namespace TestSupport {

// Adds rows of the columns "payload" and "expected" for an encoder that writes the
// bytes 0 to 127: `count` random payloads, each expected back as it is.
void addAsciiRoundTripRows(QRandomGenerator &random,
                           const std::function<QByteArray(QRandomGenerator &)> &payload, int count);

// Adds rows of the column "payload" for an encoder that refuses bytes from 128 up:
// `count` random payloads with one to three such bytes inserted anywhere.
void addHighByteRows(QRandomGenerator &random, const std::function<QByteArray(QRandomGenerator &)> &payload,
                     int count);

} // namespace TestSupport

/*
 * Fills the data tables of encoder tests with random rows. The payload function and the row code
 * draw from the caller's one generator, so a fixed seed gives the same rows in the same order.
 */
#include "asciiroundtrip.h"

#include <QTest>

namespace TestSupport {

void addAsciiRoundTripRows(QRandomGenerator &random,
                           const std::function<QByteArray(QRandomGenerator &)> &payload, int count)
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("expected");
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = payload(random);
        QTest::addRow("ascii %d", i) << bytes << bytes;
    }
}

void addHighByteRows(QRandomGenerator &random, const std::function<QByteArray(QRandomGenerator &)> &payload,
                     int count)
{
    QTest::addColumn<QByteArray>("payload");
    for (int i = 0; i < count; ++i) {
        QByteArray bytes = payload(random);
        // Draws one to three bytes from 128 to 255; the added 1 lets a byte also land at the very
        // end.
        for (int high = random.bounded(1, 4); high > 0; --high)
            bytes.insert(random.bounded(bytes.size() + 1), char(random.bounded(128, 256)));
        QTest::addRow("with high bytes %d", i) << bytes;
    }
}

} // namespace TestSupport

#pragma once

#include "scanresult.h"

#include <QPolygonF>
#include <QRect>
#include <QSharedData>
#include <QString>
#include <QVariant>

namespace Tarvik {

class ScanResultPrivate : public QSharedData
{
public:
    // The only way to fill a record: the result is built complete and never
    // changes once it has been handed out, so copies need not detach.
    static ScanResult create(const QVariant &content, const QRect &boundingRect, Format::BarcodeFormat format,
                             const QPolygonF &corners = {}, int orientation = 0,
                             const QString &symbologyIdentifier = {}, const QString &gs1ElementString = {},
                             const QString &decodedText = {});

    // The result framed by other corners (in the order corners() gives them): its
    // bounding rectangle and orientation follow from them.
    static ScanResult reframed(const ScanResult &result, const QPolygonF &corners);
    // The smallest rectangle of whole pixels, both edges inclusive, that holds the
    // corners.
    static QRect boundsOf(const QPolygonF &corners);
    // Degrees from the middle of the left edge to the middle of the right one, as the
    // reader measures its own orientation, in (-180, 180].
    static int orientationOf(const QPolygonF &corners);

    // Whether the symbology identifier marks GS1 data: GS1-128, GS1 Data Matrix,
    // GS1 QR Code, GS1 DataBar (ISO/IEC 15424).
    static bool isGs1Identifier(QStringView symbologyIdentifier);

    QVariant content;
    QRect boundingRect;
    Format::BarcodeFormat format = Format::NoFormat;
    QPolygonF corners;
    int orientation = 0;
    QString symbologyIdentifier;
    QString gs1ElementString;
    QString decodedText;
};

} // namespace Tarvik

#pragma once

#include "scanresult.h"

#include <QPolygonF>
#include <QRect>
#include <QSharedData>
#include <QVariant>

namespace Tarvik {

class ScanResultData : public QSharedData
{
public:
    // The only way to fill a record: the result is built complete and never
    // changes once it has been handed out, so copies need not detach.
    static ScanResult create(const QVariant &content, const QRect &boundingRect, Format::BarcodeFormat format,
                             const QPolygonF &corners = {}, int orientation = 0);

    QVariant content;
    QRect boundingRect;
    Format::BarcodeFormat format = Format::NoFormat;
    QPolygonF corners;
    int orientation = 0;
};

} // namespace Tarvik

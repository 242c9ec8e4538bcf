#include "abstractbarcode_p.h"

#include "gridrenderer_p.h"
#include "symbologies_p.h"

#include <QLocale>
#include <QtMath>

#include <algorithm>
#include <limits>

namespace Tarvik {

AbstractBarcodePrivate::AbstractBarcodePrivate(Barcode::Dimensions dimension)
    : m_dimension(dimension)
{
}

AbstractBarcodePrivate::~AbstractBarcodePrivate() = default;

QImage AbstractBarcodePrivate::paintImage()
{
    return renderImage(encodeSymbol(), m_foreground, m_background);
}

ModuleGrid AbstractBarcodePrivate::encodeSymbol()
{
    // Most barcodes set no option; one comparison tells.
    static const SymbolOptions none;
    if (m_options == none)
        return encodeGrid();
    const Symbology *symbology = findSymbology(m_format);
    if (symbology) {
        const QString reason
            = unsupportedOption(m_options, symbology->options, QLatin1StringView(symbology->displayName));
        if (!reason.isEmpty())
            return refuse(reason);
    }
    return encodeGrid();
}

bool AbstractBarcodePrivate::isEmpty() const
{
    // Read in place: toString() and toByteArray() would copy, if only a reference.
    switch (m_data.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(m_data.constData())->isEmpty();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(m_data.constData())->isEmpty();
    default:
        return true;
    }
}

void AbstractBarcodePrivate::recompute()
{
    if (!m_grid.isEmpty() || isEmpty())
        return;
    m_errorString.clear();
    m_grid = encodeSymbol();
    m_symbologyQuietZone = m_grid.quietZone();
    if (m_quietZone >= 0 && !m_grid.isEmpty())
        setQuietZone(m_quietZone);
}

void AbstractBarcodePrivate::setQuietZone(int modules)
{
    m_quietZone = modules < 0 ? -1 : modules;
    if (m_grid.isEmpty())
        return;
    const int vertical = m_dimension == Barcode::TwoDimensions ? modules : 0;
    QMargins margins = modules < 0 ? m_symbologyQuietZone : QMargins(modules, vertical, modules, vertical);
    if (const SymbolText text = shownText(); !text.text.isEmpty() && text.layout == SymbolText::Ean13)
        margins.setLeft(qMax(margins.left(), eanFirstDigitQuietZone));
    m_grid.setQuietZone(margins);
    dropImage();
}

SymbolText AbstractBarcodePrivate::humanReadableText() const
{
    const QString text = m_data.typeId() == QMetaType::QString ? m_data.toString()
                                                               : QString::fromLatin1(m_data.toByteArray());
    return {SymbolText::Centred, printableText(text)};
}

SymbolText AbstractBarcodePrivate::shownText() const
{
    if (!m_textVisible || m_dimension != Barcode::OneDimension || m_grid.isEmpty())
        return {};
    return humanReadableText();
}

const QImage &AbstractBarcodePrivate::image()
{
    if (m_cache.isNull())
        m_cache = renderImage(m_grid, m_foreground, m_background);
    return m_cache;
}

bool AbstractBarcodePrivate::sizeTooSmall(const QSizeF &size) const
{
    const QSize symbol = symbolSize();
    return size.width() < qreal(symbol.width()) || size.height() < qreal(symbol.height());
}

void AbstractBarcodePrivate::dropSymbol()
{
    m_grid.clear();
    m_cache = QImage();
    m_errorString.clear();
}

QSizeF AbstractBarcodePrivate::preferredSize(qreal devicePixelRatio) const
{
    const QSize symbol = symbolSize();
    const qreal w = symbol.width();
    const qreal h = symbol.height();
    switch (m_dimension) {
    case Barcode::TwoDimensions: {
        const qreal factor = devicePixelRatio < 2.0 ? 4.0 : 2.0;
        return QSizeF(qRound(factor * w), qRound(factor * h));
    }
    case Barcode::OneDimension: {
        const qreal factor = devicePixelRatio < 2.0 ? 2.0 : 1.0;
        return QSizeF(factor * w, std::max(h, qreal(50)));
    }
    default:
        return QSizeF(-1, -1);
    }
}

std::optional<QByteArray> AbstractBarcodePrivate::gs1Bytes(ModuleGrid &grid)
{
    const QString text = m_data.typeId() == QMetaType::QString
        ? *static_cast<const QString *>(m_data.constData())
        : QString::fromUtf8(m_data.toByteArray());
    const Gs1ElementString elements = Gs1ElementString::fromParenthesised(text);
    if (!elements.isValid()) {
        grid = refuse(elements.errorString());
        return std::nullopt;
    }
    return elements.encodedData();
}

ModuleGrid AbstractBarcodePrivate::refuse(const QString &reason)
{
    m_errorString = reason;
    return {};
}

ModuleGrid AbstractBarcodePrivate::refuseCharacter(BarcodeType symbology, qsizetype index)
{
    return refuse(QStringLiteral("%1 cannot encode %2")
                      .arg(Barcode::displayName(symbology), describeCharacter(m_data, index)));
}

std::optional<QByteArray> AbstractBarcodePrivate::latin1Bytes(BarcodeType symbology, ModuleGrid &grid)
{
    std::optional<QByteArray> bytes = latin1Payload(m_data);
    if (!bytes) {
        const QString text = m_data.toString();
        const auto beyond
            = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
        grid = refuseCharacter(symbology, beyond - text.cbegin());
    }
    return bytes;
}

std::optional<QByteArray> AbstractBarcodePrivate::asciiBytes(BarcodeType symbology, qsizetype maximum,
                                                             ModuleGrid &grid)
{
    std::optional<QByteArray> bytes = latin1Bytes(symbology, grid);
    if (!bytes)
        return bytes;
    const auto beyond
        = std::find_if(bytes->cbegin(), bytes->cend(), [](char byte) { return uchar(byte) >= 128; });
    if (beyond != bytes->cend()) {
        grid = refuseCharacter(symbology, beyond - bytes->cbegin());
        return std::nullopt;
    }
    if (bytes->size() > maximum) {
        grid = refuse(QStringLiteral("the payload is longer than the %1 bytes a %2 symbol holds here")
                          .arg(formatCount(maximum), Barcode::displayName(symbology)));
        return std::nullopt;
    }
    return bytes;
}

ModuleGrid AbstractBarcodePrivate::linearGrid(BarcodeType symbology, qint64 width, int quietZone)
{
    if (width + 2 * quietZone > std::numeric_limits<int>::max())
        return refuse(
            QStringLiteral("the payload is too long for a %1 symbol").arg(Barcode::displayName(symbology)));
    ModuleGrid grid(int(width), 1, QMargins(quietZone, 0, quietZone, 0));
    if (grid.isEmpty())
        return refuse(QStringLiteral("not enough memory for a %1 symbol of %2 modules")
                          .arg(Barcode::displayName(symbology), formatCount(width)));
    return grid;
}

std::optional<QByteArray> latin1Payload(const QVariant &data)
{
    if (data.typeId() != QMetaType::QString)
        return data.toByteArray();
    const QString text = data.toString();
    const bool isLatin1
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!isLatin1)
        return std::nullopt;
    return text.toLatin1();
}

QString describeCharacter(const QVariant &data, qsizetype index)
{
    if (data.typeId() == QMetaType::QByteArray) {
        const uchar byte = uchar(static_cast<const QByteArray *>(data.constData())->at(index));
        const QString shown = byte >= 0x20 && byte < 0x7F
            ? QStringLiteral("'%1'").arg(QChar(byte))
            : QStringLiteral("byte 0x%1").arg(QString::number(byte, 16).rightJustified(2, u'0').toUpper());
        return QStringLiteral("%1 (position %2)").arg(shown).arg(index + 1);
    }
    const QString text = data.toString();
    const QStringView before = QStringView(text).first(index);
    const qsizetype position = before.size()
        - std::count_if(before.begin(), before.end(), [](QChar c) { return c.isLowSurrogate(); }) + 1;
    const char32_t character = QStringView(text).mid(index, 2).toUcs4().value(0);
    const QString shown = QChar::isPrint(character)
        ? QStringLiteral("'%1'").arg(QString::fromUcs4(&character, 1))
        : QStringLiteral("U+%1").arg(QString::number(uint(character), 16).rightJustified(4, u'0').toUpper());
    return QStringLiteral("%1 (position %2)").arg(shown).arg(position);
}

QString formatCount(qint64 count)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(count);
}

} // namespace Tarvik

#include "symbolsaver.h"

#include <Tarvik/Barcode>

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

// Files are drawn at the symbol's preferred size unless a module width is given:
// four pixels a module for two-dimensional symbols, two for linear ones, 1/96 inch
// a pixel in SVG and PDF.
constexpr qreal pixelsPerInch = 96;
constexpr qreal millimetresPerInch = 25.4;

// The Barcode item's option properties and the setters they stand for.
struct OptionProperty
{
    const char *name;
    void (*apply)(Tarvik::SymbolOptions &options, const QVariant &value);
};

constexpr OptionProperty optionProperties[] = {
    {"errorCorrectionLevel",
     [](Tarvik::SymbolOptions &o, const QVariant &v) { o.setErrorCorrectionLevel(v.toInt()); }},
    {"version", [](Tarvik::SymbolOptions &o, const QVariant &v) { o.setVersion(v.toInt()); }},
    {"layers", [](Tarvik::SymbolOptions &o, const QVariant &v) { o.setLayers(v.toInt()); }},
    {"symbolForm",
     [](Tarvik::SymbolOptions &o, const QVariant &v) {
         o.setForm(Tarvik::SymbolOptions::SymbolForm(v.toInt()));
     }},
    {"matrixSize", [](Tarvik::SymbolOptions &o, const QVariant &v) { o.setMatrixSize(v.toSize()); }},
    {"columns", [](Tarvik::SymbolOptions &o, const QVariant &v) { o.setColumns(v.toInt()); }},
    {"gs1", [](Tarvik::SymbolOptions &o, const QVariant &v) { o.setGs1(v.toBool()); }},
};

Tarvik::SymbolOptions symbolOptionsFrom(const QVariantMap &values)
{
    Tarvik::SymbolOptions options;
    for (const OptionProperty &option : optionProperties) {
        const auto value = values.constFind(QLatin1String(option.name));
        if (value != values.constEnd())
            option.apply(options, *value);
    }
    return options;
}

bool writeSvg(Tarvik::Barcode &barcode, QIODevice *device, const QSizeF &size)
{
    QSvgGenerator generator;
    generator.setOutputDevice(device);
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    generator.setResolution(int(pixelsPerInch));
    generator.setTitle(barcode.data());
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    barcode.paint(&painter, QRectF(QPointF(0, 0), size));
    return painter.end();
}

bool writePdf(Tarvik::Barcode &barcode, QIODevice *device, const QSizeF &size)
{
    QPdfWriter writer(device);
    writer.setPageSize(QPageSize(size / pixelsPerInch, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    barcode.paint(&painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
    return painter.end();
}

} // namespace

QStringList SymbolSaver::writableSuffixes()
{
    QStringList suffixes {QStringLiteral("svg"), QStringLiteral("pdf")};
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        suffixes.append(QString::fromLatin1(format).toLower());
    suffixes.removeDuplicates();
    return suffixes;
}

bool SymbolSaver::fail(const QString &reason)
{
    m_errorString = reason;
    emit errorStringChanged();
    return false;
}

std::optional<Tarvik::Barcode> SymbolSaver::symbol()
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::BarcodeType(m_type));
    if (!barcode)
        return barcode;
    if (m_content.typeId() == QMetaType::QString)
        barcode->setData(m_content.toString());
    else
        barcode->setData(m_content.toByteArray());
    barcode->setForegroundColor(m_foreground);
    barcode->setBackgroundColor(m_background);
    barcode->setQuietZone(m_quietZone);
    barcode->setTextVisible(m_textVisible);
    barcode->setOptions(symbolOptionsFrom(m_options));
    barcode->setBarHeight(m_barHeight);
    return barcode;
}

// Of the preferred size: the symbology's screen scale.
qreal SymbolSaver::pixelsPerModule(const Tarvik::Barcode &barcode) const
{
    return barcode.preferredSize(1.0).width() / barcode.minimumSize().width();
}

// In pixels of 1/96 inch: the preferred size, scaled to moduleWidth if there is one.
QSizeF SymbolSaver::drawingSize(const Tarvik::Barcode &barcode) const
{
    const QSizeF preferred = barcode.preferredSize(1.0);
    if (m_moduleWidth <= 0)
        return preferred;
    return preferred * (m_moduleWidth * pixelsPerInch / millimetresPerInch / pixelsPerModule(barcode));
}

qreal SymbolSaver::standardBarHeight()
{
    std::optional<Tarvik::Barcode> barcode = symbol();
    if (!barcode || barcode->minimumSize().isEmpty())
        return 0;
    const qreal moduleWidth
        = m_moduleWidth > 0 ? m_moduleWidth : pixelsPerModule(*barcode) * millimetresPerInch / pixelsPerInch;
    return barcode->standardBarHeight(moduleWidth);
}

// At the preferred whole number of pixels a module, marked with the resolution that
// prints a module at moduleWidth.
QImage SymbolSaver::picture(Tarvik::Barcode &barcode) const
{
    const qreal dotsPerMetre = m_moduleWidth > 0 ? pixelsPerModule(barcode) * 1000 / m_moduleWidth
                                                 : pixelsPerInch * 1000 / millimetresPerInch;
    const QSizeF size = barcode.preferredSize(1.0);
    QImage image = barcode.toImage(size);
    image.setDotsPerMeterX(qRound(dotsPerMetre));
    image.setDotsPerMeterY(qRound(dotsPerMetre));
    return image;
}

bool SymbolSaver::write(Tarvik::Barcode &barcode, QIODevice *device, const QString &suffix, QString *reason)
{
    if (suffix == u"svg")
        return writeSvg(barcode, device, drawingSize(barcode));
    if (suffix == u"pdf")
        return writePdf(barcode, device, drawingSize(barcode));
    QImageWriter writer(device, suffix.toLatin1());
    if (writer.write(picture(barcode)))
        return true;
    *reason = writer.errorString();
    return false;
}

bool SymbolSaver::save(const QUrl &file)
{
    if (file.isEmpty())
        return fail(tr("No file name given."));
    if (!file.isLocalFile())
        return fail(tr("Cannot write %1: only local files can be written.").arg(file.toDisplayString()));
    const QString path = QDir::toNativeSeparators(file.toLocalFile());
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!writableSuffixes().contains(suffix))
        return fail(tr("Cannot write %1: the studio writes PNG, SVG, PDF and other picture files, chosen "
                       "by the file's suffix.")
                        .arg(path));
    std::optional<Tarvik::Barcode> barcode = symbol();
    if (!barcode)
        return fail(tr("No symbology chosen."));
    if (barcode->minimumSize().isEmpty())
        return fail(tr("Nothing saved: %1.").arg(barcode->errorString()));

    QSaveFile out(file.toLocalFile());
    if (!out.open(QIODevice::WriteOnly))
        return fail(tr("Cannot write %1: %2.").arg(path, out.errorString()));
    QString reason;
    if (!write(*barcode, &out, suffix, &reason) || !out.commit())
        return fail(tr("Cannot write %1: %2.").arg(path, reason.isEmpty() ? out.errorString() : reason));
    if (!m_errorString.isEmpty()) {
        m_errorString.clear();
        emit errorStringChanged();
    }
    return true;
}

/*
 * Builds a barcode from the object's properties and writes it to a local file. save() checks the
 * URL and the suffix, has symbol() make a fresh barcode, and passes it to write(), which picks the
 * vector or the image writer by suffix. Both take their scale from the same module width, as a
 * length in documents and as a resolution in pictures. Failures in save() go through fail(), which
 * keeps the reason in errorString.
 */
#include "symbolsaver.h"

#include <Tarvik/Barcode>
#include <Tarvik/VectorWriter>

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <utility>

namespace {

// Without a module width, files take the preferred size's modules, 1/96 inch a
// pixel: as many pixels a module as the symbology shows on a screen.
constexpr qreal pixelsPerInch = 96;
constexpr qreal millimetresPerInch = 25.4;

// The Barcode item's option properties and the setters they stand for.
struct OptionProperty
{
    const char *name;
    void (*apply)(Tarvik::SymbolOptions &options, const QVariant &value);
};

// Each name is both the key looked up in the options map and the choice of setter; values arrive
// as QVariant, enums as their integers.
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
    {"fullAscii", [](Tarvik::SymbolOptions &o, const QVariant &v) { o.setFullAscii(v.toBool()); }},
};

Tarvik::SymbolOptions symbolOptionsFrom(const QVariantMap &values)
{
    Tarvik::SymbolOptions options;
    for (const OptionProperty &option : optionProperties) {
        const auto value = values.constFind(QLatin1String(option.name));
        // An absent key leaves the option's default, whereas a present one is applied even when
        // its value converts to 0 or false.
        if (value != values.constEnd())
            option.apply(options, *value);
    }
    return options;
}

// The documents VectorWriter writes, by suffix.
constexpr std::pair<const char *, Tarvik::VectorWriter::Format> vectorFormats[] = {
    {"svg", Tarvik::VectorWriter::Svg},
    {"eps", Tarvik::VectorWriter::Eps},
    {"pdf", Tarvik::VectorWriter::Pdf},
};

} // namespace

QStringList SymbolSaver::writableSuffixes()
{
    QStringList suffixes;
    for (const auto &[suffix, format] : vectorFormats)
        suffixes.append(QLatin1String(suffix));
    for (const QByteArray &format : QImageWriter::supportedImageFormats())
        suffixes.append(QString::fromLatin1(format).toLower());
    // An image plugin may offer a format already in vectorFormats, such as svg; the first entry
    // stays.
    suffixes.removeDuplicates();
    return suffixes;
}

// Returns false so that save() can report and leave in one statement.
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
    // Only a QString goes in as text; any other type is converted to bytes, so binary content is
    // not decoded as characters.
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
    // The minimum size counts one pixel a module, so 290 preferred pixels over 29 minimum ones
    // give 10. The barcode must have a symbol, or the divisor is zero; callers check minimumSize()
    // first.
    return barcode.preferredSize(1.0).width() / barcode.minimumSize().width();
}

// In millimetres: moduleWidth, or the preferred size's at 96 pixels an inch.
qreal SymbolSaver::printedModuleWidth(const Tarvik::Barcode &barcode) const
{
    // At 4 pixels a module the fallback is 4 * 25.4 / 96, about 1.06 mm.
    return m_moduleWidth > 0 ? m_moduleWidth : pixelsPerModule(barcode) * millimetresPerInch / pixelsPerInch;
}

qreal SymbolSaver::standardBarHeight()
{
    std::optional<Tarvik::Barcode> barcode = symbol();
    // Also 0 without a symbology or with content that gives no symbol, which keeps the division in
    // pixelsPerModule() from meeting a zero width.
    if (!barcode || barcode->minimumSize().isEmpty())
        return 0;
    return barcode->standardBarHeight(printedModuleWidth(*barcode));
}

// At the preferred whole number of pixels a module, marked with the resolution that
// prints a module at moduleWidth.
QImage SymbolSaver::picture(Tarvik::Barcode &barcode) const
{
    // With 4 pixels a module and a width of 0.5 mm this is 4 * 1000 / 0.5 = 8000 dots a metre;
    // without a width, 96 pixels an inch come to about 3780.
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
    // Vector suffixes are tried first, so these never reach QImageWriter even where a plugin
    // supports them.
    for (const auto &[vectorSuffix, format] : vectorFormats) {
        if (suffix != QLatin1String(vectorSuffix))
            continue;
        Tarvik::VectorWriter writer(format);
        writer.setModuleWidth(printedModuleWidth(barcode));
        if (writer.write(barcode, device))
            return true;
        *reason = writer.errorString();
        return false;
    }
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
    // Lower case to match writableSuffixes() and the comparisons in write(), so "A.PNG" is
    // accepted.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!writableSuffixes().contains(suffix))
        return fail(tr("Cannot write %1: the studio writes PNG, SVG, EPS, PDF and other picture files, "
                       "chosen by the file's suffix.")
                        .arg(path));
    std::optional<Tarvik::Barcode> barcode = symbol();
    if (!barcode)
        return fail(tr("No symbology chosen."));
    // Checked before the file is opened, and needed by the scale calculations in write().
    if (barcode->minimumSize().isEmpty())
        return fail(tr("Nothing saved: %1.").arg(barcode->errorString()));

    // Leaving without commit() discards what was written, so a failure keeps an existing file as
    // it was.
    QSaveFile out(file.toLocalFile());
    if (!out.open(QIODevice::WriteOnly))
        return fail(tr("Cannot write %1: %2.").arg(path, out.errorString()));
    QString reason;
    // commit() runs only after a complete write. If it fails, reason is still empty and the
    // message comes from the file instead.
    if (!write(*barcode, &out, suffix, &reason) || !out.commit())
        return fail(tr("Cannot write %1: %2.").arg(path, reason.isEmpty() ? out.errorString() : reason));
    if (!m_errorString.isEmpty()) {
        m_errorString.clear();
        emit errorStringChanged();
    }
    return true;
}

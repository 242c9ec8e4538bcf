#include "symbologylist.h"

#include <Tarvik/Barcode>

#include <QVariantMap>

namespace Tarvik {

namespace {

// The Barcode item's property for each option, in the order of the flags.
constexpr std::pair<SymbolOptions::Option, const char *> optionProperties[] = {
    {SymbolOptions::ErrorCorrectionLevel, "errorCorrectionLevel"},
    {SymbolOptions::Version, "version"},
    {SymbolOptions::Layers, "layers"},
    {SymbolOptions::Form, "form"},
    {SymbolOptions::MatrixSize, "matrixSize"},
    {SymbolOptions::Columns, "columns"},
    {SymbolOptions::Gs1, "gs1"},
    {SymbolOptions::FullAscii, "fullAscii"},
};

QVariantMap rowOf(BarcodeType type)
{
    const QMargins quiet = Barcode::typeQuietZone(type);
    QStringList options;
    for (const auto &[option, property] : optionProperties) {
        if (Barcode::supportedOptions(type).testFlag(option))
            options.append(QString::fromLatin1(property));
    }
    return {
        {QStringLiteral("type"), int(type)},
        {QStringLiteral("name"), Barcode::typeName(type)},
        {QStringLiteral("displayName"), Barcode::displayName(type)},
        {QStringLiteral("dimensions"), int(Barcode::typeDimensions(type))},
        {QStringLiteral("quietZone"),
         QVariantList {quiet.left(), quiet.top(), quiet.right(), quiet.bottom()}},
        {QStringLiteral("options"), options},
        {QStringLiteral("example"), Barcode::exampleData(type)},
        {QStringLiteral("contentRule"), Barcode::contentRule(type)},
    };
}

} // namespace

/*!
    \class Tarvik::SymbologyList
    \inmodule tarvikqml
    \brief The QML singleton \c Symbologies of the module \c org.velora.tarvik:
    every symbology that the \c %Barcode item draws, as the library lists them.

    list() gives one object per symbology, in the order of the
    \c Barcode.BarcodeType numbers, so that a menu or a form need not repeat the
    library's list.

    \code{.qml}
    ComboBox {
        model: Symbologies.list()
        textRole: "displayName"
        valueRole: "type"
    }
    \endcode

    It reads Tarvik::Barcode::types() and the static functions of
    Tarvik::Barcode for each type.
*/

/*!
    Makes the list with \a parent; the QML engine makes the one instance.
*/
SymbologyList::SymbologyList(QObject *parent)
    : QObject(parent)
{
}

/*!
    Returns one object per symbology, in the order of the type numbers, with
    the properties \c type (the number of Barcode.BarcodeType), \c name (on the
    command line, "qrcode"), \c displayName ("QR Code"), \c dimensions (1
    linear, 2 matrix), \c quietZone (left, top, right and bottom, in modules),
    \c options (the names of the Barcode item's option properties that the
    symbology honours, from "errorCorrectionLevel", "version", "layers",
    "form", "matrixSize", "columns", "gs1" and "fullAscii"), \c example (a
    payload it encodes) and \c contentRule (what a payload must keep to, or an
    empty string).
*/
QVariantList SymbologyList::list() const
{
    QVariantList rows;
    for (const BarcodeType type : Barcode::types())
        rows.append(rowOf(type));
    return rows;
}

} // namespace Tarvik

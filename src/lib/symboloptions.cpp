#include "symboloptions_p.h"

namespace Tarvik {

/*!
    \class Tarvik::SymbolOptions
    \inmodule tarvik
    \brief How a barcode's symbol is built: error correction, size and GS1 data.

    A default-constructed value sets nothing, and every symbology then builds the
    symbol it builds without options. Each option is read only by the symbologies
    named with it; a barcode given an option that its symbology cannot honour,
    or a value out of range, has no symbol, and Barcode::errorString() tells why.
    The same holds when the payload does not fit the size asked for: a fixed
    size is kept, never grown, so that every label of a run looks the same.

    \code
    Tarvik::SymbolOptions options;
    options.setErrorCorrectionLevel(Tarvik::SymbolOptions::LevelH);
    options.setVersion(5);
    barcode->setOptions(options);
    \endcode

    SymbolOptions is implicitly shared: copies are cheap until one is changed.
*/

/*!
    \enum SymbolOptions::QRCodeLevel
    \brief QR Code's error-correction levels, for setErrorCorrectionLevel().

    \value LevelL 0: about 7 % of the symbol can be restored.
    \value LevelM 1: about 15 %.
    \value LevelQ 2: about 25 %.
    \value LevelH 3: about 30 %.
*/

/*!
    \enum SymbolOptions::Option
    \brief The options, as flags, that Barcode::supportedOptions() lists for a
    symbology.

    \value ErrorCorrectionLevel setErrorCorrectionLevel(): QR Code, Micro QR
        Code, Aztec, PDF417.
    \value Version setVersion(): QR Code, Micro QR Code.
    \value Layers setLayers(): Aztec.
    \value Form setForm(): Data Matrix, Aztec.
    \value MatrixSize setMatrixSize(): Data Matrix.
    \value Columns setColumns(): PDF417.
    \value Gs1 setGs1(): Code 128, Data Matrix, QR Code.
    \value FullAscii setFullAscii(): Code 39.
*/

/*!
    \typedef SymbolOptions::Options
    \brief A set of SymbolOptions::Option flags.
*/

/*!
    \enum SymbolOptions::SymbolForm
    \brief The form of a Data Matrix or Aztec symbol.

    \value AnyForm The symbology's own choice: square Data Matrix symbols; the
        smaller of the two Aztec forms.
    \value SquareForm A square Data Matrix symbol of the smallest size that holds
        the payload.
    \value RectangularForm A rectangular Data Matrix symbol (8 × 18 to 16 × 48
        modules) of the smallest size that holds the payload.
    \value CompactForm A compact Aztec symbol (1 to 4 layers).
    \value FullRangeForm A full-range Aztec symbol (1 to 32 layers).
*/

SymbolOptions::SymbolOptions()
    : d(new SymbolOptionsPrivate)
{
}

/*!
    Constructs a copy of \a other, sharing its data until one of them changes.
*/
SymbolOptions::SymbolOptions(const SymbolOptions &other) = default;
/*!
    Constructs options that take the data of \a other; only assigning to \a other
    or destroying it is then valid.
*/
SymbolOptions::SymbolOptions(SymbolOptions &&other) noexcept = default;
/*!
    Makes these options a copy of \a other, sharing its data until one of them changes.
*/
SymbolOptions &SymbolOptions::operator=(const SymbolOptions &other) = default;
/*!
    Makes these options take the data of \a other; only assigning to \a other or
    destroying it is then valid.
*/
SymbolOptions &SymbolOptions::operator=(SymbolOptions &&other) noexcept = default;
/*!
    Destroys the options.
*/
SymbolOptions::~SymbolOptions() = default;

/*!
    \fn void Tarvik::SymbolOptions::swap(SymbolOptions &other)
    Swaps these options with \a other. This is fast and never fails.
*/

/*!
    \fn bool Tarvik::SymbolOptions::operator!=(const SymbolOptions &other) const
    Whether the two values differ in any option.
*/

/*!
    Whether both values set the same options to the same values.
*/
bool SymbolOptions::operator==(const SymbolOptions &other) const
{
    return d == other.d
        || (d->errorCorrectionLevel == other.d->errorCorrectionLevel && d->version == other.d->version
            && d->layers == other.d->layers && d->form == other.d->form
            && d->matrixSize == other.d->matrixSize && d->columns == other.d->columns
            && d->gs1 == other.d->gs1 && d->fullAscii == other.d->fullAscii);
}

/*!
    Whether no option is set.
*/
bool SymbolOptions::isDefault() const
{
    return *this == SymbolOptions();
}

/*!
    The minimum error-correction level, -1 (the default) for the symbology's own
    choice. The scale is the symbology's:
    - QR Code: LevelL to LevelH (0 to 3). Without a level QR Code takes Q,
        else M, else L, whichever gives a symbol. With one, the symbol is the
        smallest that holds the payload at that level, and then takes the
        highest level that still fits that size.
    - Aztec: the share of the symbol's codewords given to error correction, in
        percent, 5 to 95 (without a level: 23 %). The whole symbol beyond the
        data is always error correction, so the share is at least this.
    - PDF417: the error-correction level 0 to 8 (2^(level + 1) check words;
        without a level the writer chooses by the amount of data).
    - Micro QR Code: LevelL to LevelQ (0 to 2); M1 has error detection only,
        M2 and M3 levels L and M, M4 levels L, M and Q. Without a level, L.

    Data Matrix (whose ECC 200 level is fixed) and the linear symbologies have no
    level.
*/
int SymbolOptions::errorCorrectionLevel() const
{
    return d->errorCorrectionLevel;
}

/*!
    Sets the minimum error-correction level to \a level.
    \sa errorCorrectionLevel()
*/
void SymbolOptions::setErrorCorrectionLevel(int level)
{
    d->errorCorrectionLevel = level;
}

/*!
    The QR Code version, 1 (21 × 21 modules) to 40 (177 × 177), or the Micro QR
    Code version, 1 (M1, 11 × 11) to 4 (M4, 17 × 17); 0 (the default) for the
    smallest that holds the payload. A payload that does not fit the version
    gives no symbol.
*/
int SymbolOptions::version() const
{
    return d->version;
}

/*!
    Sets the QR Code or Micro QR Code version to \a version.
    \sa version()
*/
void SymbolOptions::setVersion(int version)
{
    d->version = version;
}

/*!
    The number of data layers around an Aztec symbol's core: 1 to 4 in the compact
    form, 1 to 32 in the full-range form; 0 (the default) for the smallest symbol
    that holds the payload. Without a form, 1 to 4 layers give a compact symbol
    and more a full-range one. A payload that does not fit gives no symbol.
*/
int SymbolOptions::layers() const
{
    return d->layers;
}

/*!
    Sets the number of Aztec data layers to \a layers.
    \sa layers()
*/
void SymbolOptions::setLayers(int layers)
{
    d->layers = layers;
}

/*!
    The form of a Data Matrix or Aztec symbol; AnyForm by default.
*/
SymbolOptions::SymbolForm SymbolOptions::form() const
{
    return d->form;
}

/*!
    Sets the form of a Data Matrix or Aztec symbol to \a form.
    \sa form()
*/
void SymbolOptions::setForm(SymbolForm form)
{
    d->form = form;
}

/*!
    The size of a Data Matrix symbol in modules, its columns as width and its rows
    as height (the symbol Data Matrix tables call 8 × 18, eight rows of 18 modules,
    is QSize(18, 8)): one of the square sizes 10 × 10 to 132 × 132 or the
    rectangular sizes 18 × 8, 32 × 8, 26 × 12, 36 × 12, 36 × 16 and 48 × 16. An
    empty size (the default) takes the smallest symbol of the form() that holds the
    payload. A payload that does not fit gives no symbol.
*/
QSize SymbolOptions::matrixSize() const
{
    return d->matrixSize;
}

/*!
    Sets the size of a Data Matrix symbol to \a size.
    \sa matrixSize()
*/
void SymbolOptions::setMatrixSize(const QSize &size)
{
    d->matrixSize = size;
}

/*!
    The number of data columns of a PDF417 symbol, 1 to 30; 0 (the default) for
    the writer's choice. The rows follow from the amount of data (3 to 90); a
    payload that needs more rows than that gives no symbol.
*/
int SymbolOptions::columns() const
{
    return d->columns;
}

/*!
    Sets the number of PDF417 data columns to \a columns.
    \sa columns()
*/
void SymbolOptions::setColumns(int columns)
{
    d->columns = columns;
}

/*!
    Whether the payload is a GS1 element string in the parenthesised form people
    write, such as "(01)09506000134352(17)201225(10)ABC123"; false by default.
    Each application identifier is checked against GS1's table (known
    identifiers, digits where GS1 requires them, lengths, the check digits of
    GTIN, SSCC and other keys, dates), and data that fails gives no symbol with
    a reason naming the identifier. A parenthesis inside data is written "\(" or
    "\)".

    Code 128 writes GS1-128, Data Matrix GS1 Data Matrix and QR Code GS1 QR Code:
    FNC1 in first position, and a separator after each element string whose
    length is not predefined. Other symbologies refuse GS1 data.
*/
bool SymbolOptions::isGs1() const
{
    return d->gs1;
}

/*!
    Sets whether the payload is a GS1 element string to \a gs1.
    \sa isGs1()
*/
void SymbolOptions::setGs1(bool gs1)
{
    d->gs1 = gs1;
}

/*!
    Whether a Code 39 symbol writes all 128 ASCII characters, those beyond Code
    39's own 43 as the full-ASCII pairs of ISO/IEC 16388 (small letters as +
    and the letter, control characters as $ or % and a letter, punctuation as /
    or % and a letter); false by default. A reader decodes the pairs when it is
    told that the symbol is full ASCII, and shows them as they are otherwise.
    Without it Code 39 refuses what it cannot hold; other symbologies refuse
    the option.
*/
bool SymbolOptions::isFullAscii() const
{
    return d->fullAscii;
}

/*!
    Sets whether a Code 39 symbol writes all of ASCII to \a fullAscii.
    \sa isFullAscii()
*/
void SymbolOptions::setFullAscii(bool fullAscii)
{
    d->fullAscii = fullAscii;
}

} // namespace Tarvik

#include "barcode.h"

#include "abstractbarcode_p.h"
#include "gridrenderer_p.h"
#include "symbologies_p.h"

#include <algorithm>

/*!
    \namespace Tarvik
    \brief The namespace of all of Tarvik's classes.
*/
namespace Tarvik {

/*!
    \enum BarcodeType
    \brief The symbologies that Barcode::create() can build.

    The numbers are part of the interface; the QML \c %Barcode item uses the same
    ones. How a payload is encoded depends on the symbology:

    \value QRCode 0: QR Code (ISO/IEC 18004) through libqrencode, at error
        correction level Q, else M, else L, with a four-module quiet zone. Text is
        trimmed of surrounding white space and written as UTF-8; bytes are written
        unchanged. Text beyond ASCII, and bytes beyond ASCII that are valid UTF-8,
        are written after an ECI 26 designator, which names UTF-8 for readers that
        would otherwise take the bytes as ISO/IEC 8859-1, in the numeric,
        alphanumeric and 8-bit segments that take the fewest bits, in the smallest
        version that holds them; the designator's 12 bits count against the
        symbol's capacity. libqrencode builds them from those segments, except
        where its count of the designator, 16 bits too long, would make it choose a
        bigger version: Tarvik builds those itself. ASCII is written without the
        designator. Text containing U+0000 and bytes containing control characters
        are written as one 8-bit segment without an ECI.
    \value DataMatrix 1: Data Matrix (ISO/IEC 16022) through libdmtx, with a
        two-module quiet zone. Text is trimmed and written as UTF-8; bytes are
        written unchanged. Payloads with bytes from 0x80 up take the encodation
        that gives the smallest symbol: libdmtx's ASCII, where each such byte
        costs two codewords, Base 256, or its search over every scheme where a mix
        might do better; other payloads are written in ASCII. Payloads of more
        than 1200 characters or bytes, and payloads that would need the
        144 × 144 symbol, give no symbol.
    \value Aztec 2: Aztec Code (ISO/IEC 24778), encoded by Tarvik itself.
    \value Code39 3: Code 39 (ISO/IEC 16388), encoded by Tarvik itself. It holds
        43 characters: the digits, the capital letters, space and
        <tt>- . $ / + %</tt>; small letters are written as capitals. A payload with
        any other character gives no symbol.
    \value Code93 4: Code 93 with full ASCII and both check characters, encoded
        by Tarvik itself. A payload with any byte from 128 up, or text with any
        character beyond U+007F, gives no symbol.
    \value Code128 5: Code 128 (ISO/IEC 15417), encoded by Tarvik itself with
        automatic choice of code sets: by look-ahead rules, or the code sets with
        the fewest symbols where those rules would write more (some digit runs
        that end the data or lie between code sets A and B). It holds the bytes
        0 to 127: a payload with
        any byte from 128 up, or text with any character beyond U+007F, gives no
        symbol, since readers handle the extension to Latin-1 (FNC4)
        inconsistently.
    \value PDF417 6: PDF417 (ISO/IEC 15438) through the ZXing writer. Bytes are
        written as binary data (ECI 899); text with any character beyond Latin-1
        gives no symbol.
    \value EAN13 7: EAN-13, encoded by Tarvik itself: 12 digits, to which the
        check digit is added, or 13 digits with a correct check digit. The 95
        modules have quiet zones of 11 modules on the left and 7 on the right,
        as GS1 asks, so the symbol is 113 × 1 modules.
    \value EAN8 8: EAN-8, encoded by Tarvik itself: 7 digits, to which the check
        digit is added, or 8 with a correct one; 67 modules between quiet zones
        of 7.
    \value UPCA 9: UPC-A, encoded by Tarvik itself: 11 digits, to which the
        check digit is added, or 12 with a correct one; 95 modules between quiet
        zones of 9.
    \value UPCE 10: UPC-E, encoded by Tarvik itself: the number system (0 or 1)
        and six digits, with or without the check digit, which is that of the
        UPC-A number they stand for; or a UPC-A number of 11 or 12 digits, which
        is written in its zero-suppressed UPC-E form, and refused when it has
        none. 51 modules between quiet zones of 9 and 7.
    \value ITF14 11: ITF-14, the GS1 shipping container symbol, encoded by
        Tarvik itself: 13 digits, to which the check digit is added, or 14 with
        a correct one, in Interleaved 2 of 5 at a wide-to-narrow ratio of 3:1,
        with quiet zones of 10 modules and bearer bars above and below the bars:
        the symbol is 8 rows high at one pixel per module, a row of bearer on
        either side of six of bars, which keeps GS1's proportion of 4.8 modules
        of bearer to about 32 of bars at whatever height it is drawn.
    \value Codabar 12: Codabar, encoded by Tarvik itself: a start character
        A, B, C or D, the digits and <tt>- $ : / . +</tt>, and a stop character A
        to D, each of which the payload must hold (small a to d are written as
        capitals). Wide elements are three modules; quiet zones of 10.
    \value MicroQRCode 13: Micro QR Code (ISO/IEC 18004) through libqrencode:
        the smallest of M1 to M4 that holds the payload, M1 with error detection
        only and M2 to M4 at level L, with a two-module quiet zone. Text is
        written as Latin-1 where it can be, else as UTF-8 (Micro QR Code has no
        ECI to name it); bytes are written unchanged.

    EAN-13, EAN-8, UPC-A and UPC-E take an EAN-2 or EAN-5 add-on after a
    <tt>+</tt>: <tt>4006381333931+12</tt>, <tt>036000291452+51995</tt>. The add-on
    stands 9 modules right of the symbol, with a quiet zone of 5 after it.

    Tarvik's own encoders (Aztec, Code 39, Code 93, Code 128) take text as
    Latin-1: text with any character beyond U+00FF gives no symbol rather than
    one with substituted characters. Bytes are taken as they are. No encoder
    leaves out a character it cannot write: a payload with one gives no symbol
    (a null image), never a symbol that reads as something else.
    Where a payload gives no symbol, Barcode::errorString() says why.

    These are the symbols without options. Tarvik::SymbolOptions, given to
    Barcode::setOptions(), chooses a minimum error-correction level (QR Code,
    Aztec, PDF417), a fixed size or form (QR Code version, Aztec layers, Data
    Matrix size or shape, PDF417 columns) and GS1 data (GS1-128 in Code 128,
    GS1 Data Matrix, GS1 QR Code), full ASCII in Code 39, and the version and
    level of Micro QR Code.

    Barcode::types() lists the symbologies, with their names on the command line
    (Barcode::typeName()) and in text (Barcode::displayName()):

    | Type | typeName() | displayName() | Dimensions |
    |---|---|---|---|
    | QRCode | qrcode | QR Code | TwoDimensions |
    | DataMatrix | datamatrix | Data Matrix | TwoDimensions |
    | Aztec | aztec | Aztec | TwoDimensions |
    | Code39 | code39 | Code 39 | OneDimension |
    | Code93 | code93 | Code 93 | OneDimension |
    | Code128 | code128 | Code 128 | OneDimension |
    | PDF417 | pdf417 | PDF417 | TwoDimensions |
    | EAN13 | ean13 | EAN-13 | OneDimension |
    | EAN8 | ean8 | EAN-8 | OneDimension |
    | UPCA | upca | UPC-A | OneDimension |
    | UPCE | upce | UPC-E | OneDimension |
    | ITF14 | itf14 | ITF-14 | OneDimension |
    | Codabar | codabar | Codabar | OneDimension |
    | MicroQRCode | microqr | Micro QR Code | TwoDimensions |
*/

/*!
    \class Tarvik::Barcode
    \inmodule tarvik
    \brief Renders the barcode of a text or byte payload into a QImage.

    A Barcode comes from create() for one of the symbologies of
    Tarvik::BarcodeType. It holds a payload, given to setData() as text or as
    bytes, and two colours, and renders the symbol with toImage() at the largest
    whole-number enlargement that fits the size asked for. The symbol is encoded
    once into its modules, quiet zone included, and kept until the payload
    changes, so that images of several sizes and colours cost one encoding.

    Every symbology is drawn alike: dark modules in the foreground colour,
    light modules and the quiet zone in the background colour, both exactly as
    given, alpha included, in QImage::Format_ARGB32.

    \code
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(QStringLiteral("https://example.org/tickets/4711"));
    barcode->setForegroundColor(Qt::darkBlue);
    const QImage image = barcode->toImage(barcode->preferredSize(qGuiApp->devicePixelRatio()));
    if (image.isNull())
        qWarning() << "no QR Code:" << barcode->errorString();
    \endcode

    Failures are values: a payload that the symbology cannot represent gives a
    null image from toImage(), an empty minimumSize() and the reason in
    errorString(); nothing is thrown.

    Barcode is movable, not copyable. A moved-from barcode may only be assigned
    to or destroyed; its setters do nothing.

    A Barcode is not safe for concurrent use, not even through its const
    members, since minimumSize() and preferredSize() may fill the cache.
    Different barcodes share nothing and may be used on different threads.

    \sa Tarvik::BarcodeType
*/

/*!
    \enum Barcode::Dimensions
    \brief How a symbology scales.

    \value NoDimensions No dimension class; no symbology has it.
    \value OneDimension A linear symbology: the symbol is one pixel high at one
        pixel per module (ITF-14, with its bearer bars, 8) and is enlarged
        independently in width and height.
    \value TwoDimensions A matrix or stacked symbology, enlarged by one uniform
        factor.
*/

/*!
    \enum Barcode::Error
    \brief Why a payload gives no symbol, as error() reports it beside the
    words of errorString().

    \value NoError There is a symbol.
    \value NoDataError No payload is set, or the payload is empty, or text is
        only white space where the symbology trims it.
    \value InvalidCharacterError The payload holds a character the symbology
        cannot write, such as '@' in Code 39 or a letter in EAN-13.
    \value InvalidDataError The payload breaks the symbology's rules other than
        by a character: a length, a check digit, GS1 data.
    \value CapacityError More data than the largest symbol holds, or than the
        size asked for with SymbolOptions.
    \value UnsupportedOptionError An option the symbology does not honour (see
        supportedOptions()), or a value out of its range.
    \value ResourceError A symbol too large to allocate or to draw.
*/

/*!
    Returns a barcode for \a type, with no payload and black modules on white,
    or an empty optional when \a type names no symbology.
*/
std::optional<Barcode> Barcode::create(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    if (!symbology)
        return std::nullopt;
    return Barcode(std::make_unique<AbstractBarcodePrivate>(*symbology));
}

/*!
    Returns every symbology that create() builds, in the order of their numbers.
*/
QList<BarcodeType> Barcode::types()
{
    QList<BarcodeType> types;
    for (const Symbology &symbology : symbologies())
        types.append(symbology.type);
    return types;
}

/*!
    Returns the name of \a type on the command line and in configuration, in
    lower case without spaces, such as "qrcode" or "ean13"; an empty string for
    a number that names no symbology.

    \sa typeFromName(), displayName()
*/
QString Barcode::typeName(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    return symbology ? QString::fromLatin1(symbology->name) : QString();
}

/*!
    Returns the symbology whose typeName() is \a name, compared without regard
    to case, or an empty optional.
*/
std::optional<BarcodeType> Barcode::typeFromName(QStringView name)
{
    for (const Symbology &symbology : symbologies()) {
        if (name.compare(QLatin1StringView(symbology.name), Qt::CaseInsensitive) == 0)
            return symbology.type;
    }
    return std::nullopt;
}

/*!
    Returns the name of \a type in text, such as "QR Code" or "EAN-13"; an
    empty string for a number that names no symbology.
*/
QString Barcode::displayName(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    return symbology ? QString::fromUtf8(symbology->displayName) : QString();
}

/*!
    Returns a short text that \a type encodes, such as "4006381333931" for
    EAN-13: a payload to show the symbology with. Empty for a number that names
    no symbology.
*/
QString Barcode::exampleData(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    return symbology ? QString::fromUtf8(symbology->example) : QString();
}

/*!
    Returns what a payload of \a type must keep to where that is more than its
    length, as text for people, such as "ASCII only" for Code 93; an empty
    string for QR Code and Data Matrix, which take any text up to their
    capacity, and for a number that names no symbology.

    \sa errorString()
*/
QString Barcode::contentRule(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    return symbology && symbology->contentRule ? QString::fromUtf8(symbology->contentRule) : QString();
}

/*!
    Returns how symbols of \a type scale, as dimensions() of its barcodes
    does, without making one; NoDimensions for a number that names no
    symbology.
*/
Barcode::Dimensions Barcode::typeDimensions(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    return symbology ? symbology->dimensions : NoDimensions;
}

/*!
    Returns the quiet zone that symbols of \a type get unless setQuietZone()
    replaces it, in modules on each side: QMargins(4, 4, 4, 4) for QR Code,
    QMargins(11, 0, 7, 0) for EAN-13. Null margins for Aztec, whose standard
    asks for none, and for a number that names no symbology.
*/
QMargins Barcode::typeQuietZone(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    return symbology ? symbology->quietZone : QMargins();
}

/*!
    Makes a barcode of the internal state \a state and leaves \a state null.
    The state is internal to the library; applications get barcodes from
    create().
*/
Barcode::Barcode(std::unique_ptr<AbstractBarcodePrivate> &&state)
    : d(std::move(state))
{
}

/*!
    Moves the symbology, payload, colours and cached symbol of \a other into a
    new barcode; \a other is left without them.
*/
Barcode::Barcode(Barcode &&other) noexcept = default;

/*!
    Moves \a other into this barcode, whose previous contents are destroyed.
    Assigning a barcode to itself changes nothing.
*/
Barcode &Barcode::operator=(Barcode &&other) noexcept
{
    // unique_ptr's own move assignment would delete the state on self-assignment.
    if (this != &other)
        d = std::move(other.d);
    return *this;
}

/*!
    Destroys the barcode.
*/
Barcode::~Barcode() = default;

/*!
    Returns the symbology this barcode was created for.
*/
BarcodeType Barcode::format() const
{
    return d ? d->symbology().type : QRCode;
}

/*!
    Returns how the symbology scales, or NoDimensions for a moved-from barcode.
*/
Barcode::Dimensions Barcode::dimensions() const
{
    return d ? d->symbology().dimensions : NoDimensions;
}

/*!
    Returns the payload if it was set as text; otherwise a null string.

    \sa byteArrayData(), setData()
*/
QString Barcode::data() const
{
    if (!d || d->data().typeId() != QMetaType::QString)
        return {};
    return d->data().toString();
}

/*!
    Returns the payload if it was set as bytes; otherwise a null byte array.

    \sa data(), setData()
*/
QByteArray Barcode::byteArrayData() const
{
    if (!d || d->data().typeId() != QMetaType::QByteArray)
        return {};
    return d->data().toByteArray();
}

/*!
    Sets the payload to the text \a data and drops the cached symbol, also when
    the text is the same as before. An empty text gives no symbol.

    \sa Tarvik::BarcodeType
*/
void Barcode::setData(const QString &data)
{
    if (d)
        d->setData(data);
}

/*!
    \overload

    Sets the payload to the bytes \a data. Bytes keep their exact values,
    whereas some symbologies trim text or encode it as UTF-8.
*/
void Barcode::setData(const QByteArray &data)
{
    if (d)
        d->setData(data);
}

/*!
    Returns the options the symbol is built with; none are set by default.

    \sa setOptions(), SymbolOptions
*/
SymbolOptions Barcode::options() const
{
    return d ? d->options() : SymbolOptions();
}

/*!
    Builds the symbol with \a options from now on: an error-correction level, a
    fixed size or form, GS1 data. Options that the symbology cannot honour, and
    a payload that does not fit the size asked for, give no symbol; errorString()
    tells why. Changing the options drops the cached symbol.

    \code
    std::optional<Tarvik::Barcode> label = Tarvik::Barcode::create(Tarvik::Code128);
    Tarvik::SymbolOptions gs1;
    gs1.setGs1(true);
    label->setOptions(gs1);
    label->setData(QStringLiteral("(01)09506000134352(17)201225(10)ABC123"));
    \endcode

    \sa SymbolOptions
*/
void Barcode::setOptions(const SymbolOptions &options)
{
    if (!d || d->options() == options)
        return;
    d->setOptions(options);
}

/*!
    Returns the colour of dark modules and bars; black by default.
*/
QColor Barcode::foregroundColor() const
{
    return d ? d->foreground() : QColor(Qt::black);
}

/*!
    Sets the colour of dark modules and bars to \a color, alpha included. Only
    a different colour drops the cached image; the symbol's modules are kept,
    so the payload is not encoded again.
*/
void Barcode::setForegroundColor(const QColor &color)
{
    if (!d || d->foreground() == color)
        return;
    d->setForeground(color);
}

/*!
    Returns the colour of light modules, spaces and quiet zones; white by
    default.
*/
QColor Barcode::backgroundColor() const
{
    return d ? d->background() : QColor(Qt::white);
}

/*!
    Sets the colour of light modules, spaces and quiet zones to \a color, alpha
    included. Only a different colour drops the cached image; the symbol's
    modules are kept, so the payload is not encoded again.
*/
void Barcode::setBackgroundColor(const QColor &color)
{
    if (!d || d->background() == color)
        return;
    d->setBackground(color);
}

/*!
    Returns the size in pixels of the symbol at one pixel per module, quiet
    zone included, encoding it first if it is not cached; 0 × 0 when there is
    no symbol. toImage() gives no image for a smaller size.
*/
QSizeF Barcode::minimumSize() const
{
    if (!d)
        return QSizeF(0, 0);
    d->recompute();
    return QSizeF(d->symbolSize());
}

/*!
    Returns a size at which the symbol reads well on a screen with
    \a devicePixelRatio, encoding the symbol first if it is not cached.

    Two-dimensional symbols get four times the minimum size below a ratio of 2
    and twice it from 2 on (PDF417, whose rows are already four pixels high,
    twice and once). Linear symbols get twice the minimum width below a ratio of
    2 and the minimum width from 2 on, and a height of 50. Without a symbol the
    same rules apply to a size of 0 × 0.
*/
QSizeF Barcode::preferredSize(qreal devicePixelRatio) const
{
    if (!d)
        return QSizeF(0, 0);
    d->recompute();
    return d->preferredSize(devicePixelRatio);
}

/*!
    Returns the symbol enlarged by whole-number factors to the largest size
    that fits into \a size, encoding it first if it is not cached.

    A two-dimensional symbol is enlarged by one factor in both directions; a
    linear symbol by independent factors, so that its bars fill the height
    asked for. Each module becomes a solid block of pixels, without smoothing.
    The image is not padded to \a size; centre it where it is drawn.

    When the factors are 1 in both directions, the image is the cached symbol
    itself, shared without a copy; changing it detaches it from the cache, as
    for any QImage.

    Returns a null image when there is no symbol (no payload, or one the
    symbology cannot represent: see errorString()) and when \a size is smaller
    than minimumSize() in either direction.
*/
QImage Barcode::toImage(const QSizeF &size)
{
    if (!d)
        return {};
    d->recompute();
    if (d->grid().isEmpty() || d->sizeTooSmall(size))
        return {};

    const QSize symbol = d->symbolSize();
    int sx = std::max(1, int(size.width() / symbol.width()));
    int sy = std::max(1, int(size.height() / symbol.height()));
    if (d->symbology().dimensions == TwoDimensions)
        sx = sy = std::min(sx, sy);
    const SymbolText text = d->shownText();
    if (sx == 1 && sy == 1 && text.text.isEmpty())
        return d->image();
    QImage image = renderImage(d->grid(), d->foreground(), d->background(), sx, sy);
    paintTextUnderBars(image, d->grid(), d->foreground(), d->background(), sx, text);
    return image;
}

/*!
    Draws the symbol, quiet zone included, into \a target of \a painter, at any
    size and in fractional module sizes too, encoding the symbol first if it is
    not cached. This serves every paint device: QPdfWriter, QSvgGenerator and
    QPrinter as well as images and widgets. It draws the same drawing as
    VectorWriter writes, which makes SVG, EPS and PDF documents of exact
    module sizes without a painter.

    A two-dimensional symbol keeps square modules, as large as fit, and is
    centred in \a target; a linear symbol fills it. The background colour
    covers the symbol's area; the dark modules are one QPainterPath (the
    outlines of a two-dimensional symbol's dark regions, a linear symbol's
    bars), filled once in the foreground colour, so that vector renderers show
    no seams between modules; on an image without antialiasing they are filled
    rectangle by rectangle, which is quicker and leaves no seams either. With
    isTextVisible(), text is drawn under the bars of a linear symbol where it is
    legible (see setTextVisible()). The painter's render hints are used as they
    are set.

    Draws nothing when there is no symbol or \a target is empty.

    \sa toImage(), VectorWriter
*/
void Barcode::paint(QPainter *painter, const QRectF &target)
{
    if (!d || !painter)
        return;
    d->recompute();
    paintGrid(painter, d->grid(), d->symbology().dimensions, d->foreground(), d->background(), target,
              d->shownText());
}

/*!
    Returns the quiet zone set with setQuietZone() in modules, or -1 while the
    symbology's own is used: 4 modules for QR Code, 2 for Data Matrix and
    PDF417, none for Aztec (whose standard asks for none), 10 on each side of
    Code 39, Code 93 and Code 128, 11 left and 7 right for EAN-13.
*/
int Barcode::quietZone() const
{
    return d ? d->quietZone() : -1;
}

/*!
    Gives the symbol a quiet zone of \a modules of background on each side the
    symbology has one: all four sides of a two-dimensional symbol, the left and
    right of a linear one. A negative number restores the symbology's own. The
    quiet zone is part of minimumSize() and of every image and drawing. A
    change drops the cached image as a colour change does; the payload is not
    encoded again.
*/
void Barcode::setQuietZone(int modules)
{
    if (!d || std::max(modules, -1) == d->quietZone())
        return;
    d->setQuietZone(modules);
}

/*!
    Returns whether human-readable text is drawn under linear symbols; false by
    default.
*/
bool Barcode::isTextVisible() const
{
    return d && d->isTextVisible();
}

/*!
    Sets whether toImage() and paint() draw human-readable text under a linear
    symbol to \a visible. Two-dimensional symbols never carry text.

    EAN-13 shows its 13 digits in the GS1 layout: the first left of the symbol,
    in the quiet zone, two groups of six under the halves, and the guard bars
    reaching down between them. Code 39, Code 93 and Code 128 show their
    content centred under the bars (Code 39 in upper case, as it is encoded),
    with control characters drawn as U+FFFD, and in a smaller font where the
    text would be wider than the symbol.

    The text is drawn only where it is legible: where its font is at least 7
    device pixels high and takes at most half the symbol's height; otherwise
    the bars keep the whole height. EAN-13's first digit needs 7 modules of
    left quiet zone: with text, a smaller quiet zone set with setQuietZone()
    is widened to 7 modules on the left. The font is DejaVu Sans where it is
    installed (Debian's fonts-dejavu-core), another sans serif elsewhere.
    Drawing text needs a QGuiApplication.
*/
void Barcode::setTextVisible(bool visible)
{
    if (d)
        d->setTextVisible(visible);
}

/*!
    Returns why the payload gives no symbol, such as "Code 39 cannot encode '@'
    (position 6)" or "EAN-13 takes 12 digits, or 13 with a correct check
    digit", encoding the payload first if needed; an empty string while there
    is a symbol or no payload.

    The reason is English text for people, not for parsing.
*/
QString Barcode::errorString() const
{
    if (!d)
        return {};
    d->recompute();
    return d->symbol().errorString;
}

/*!
    Returns why the payload gives no symbol, as errorString() tells it in
    words, encoding the payload first if needed: NoError while there is a
    symbol, NoDataError while there is no payload (or a moved-from barcode), or
    the kind of refusal. The kind is for programs, such as the command's exit
    status or a form that marks the offending field; the words are for people.

    \code
    barcode->setData(QStringLiteral("hello@example.org"));
    if (barcode->error() == Tarvik::Barcode::InvalidCharacterError)
        qWarning() << barcode->errorString(); // "Code 39 cannot encode '@' (position 6)"
    \endcode

    \sa errorString()
*/
Barcode::Error Barcode::error() const
{
    if (!d)
        return NoDataError;
    d->recompute();
    return d->error();
}

/*!
    Returns the options of SymbolOptions that \a type honours, as flags: for
    QR Code ErrorCorrectionLevel, Version and Gs1. A barcode given any other
    option has no symbol (error() is UnsupportedOptionError). Empty for a
    symbology without options and for a number that names no symbology.

    \code
    if (Tarvik::Barcode::supportedOptions(type) & Tarvik::SymbolOptions::Gs1)
        options.setGs1(true);
    \endcode

    \sa setOptions()
*/
SymbolOptions::Options Barcode::supportedOptions(BarcodeType type)
{
    const Symbology *symbology = findSymbology(type);
    return symbology ? symbology->options : SymbolOptions::Options();
}

/*!
    Returns the symbol's own modules across and down, without its quiet zone,
    encoding the symbol first if it is not cached: 21 × 21 for a QR Code of
    version 1, whose minimumSize() is 29 × 29; a linear symbol's modules × 1.
    0 × 0 when there is no symbol.

    \sa minimumSize(), quietZone()
*/
QSize Barcode::moduleCount() const
{
    if (!d)
        return QSize(0, 0);
    d->recompute();
    return d->grid().isEmpty() ? QSize(0, 0) : QSize(d->grid().width(), d->grid().height());
}

/*!
    Returns the height of a linear symbol's bars in modules, as set with
    setBarHeight(); 0 while the height is left to the drawing: the target's in
    toImage() and paint(), the standard's in a VectorWriter document.
*/
qreal Barcode::barHeight() const
{
    return d ? d->barHeight() : 0;
}

/*!
    Makes the bars of a linear symbol \a modules high in the symbol's
    preferredSize() and in the documents of VectorWriter, the text under them
    (setTextVisible()) added below; 0, or any number not above 0, leaves the
    height to the drawing. toImage() and paint() still fill the size they are
    given. Two-dimensional symbols are as high as their modules; they ignore it.

    \code
    std::optional<Tarvik::Barcode> label = Tarvik::Barcode::create(Tarvik::Code128);
    label->setData(QStringLiteral("PALLET 4711"));
    label->setBarHeight(label->standardBarHeight(0.5)); // 15 % of its length, at least 6.35 mm
    \endcode

    \sa standardBarHeight(), heightWithText()
*/
void Barcode::setBarHeight(qreal modules)
{
    if (d)
        d->setBarHeight(modules > 0 ? modules : 0);
}

/*!
    Returns the height in modules that the symbology's standard asks of the
    bars when modules are \a moduleWidth millimetres wide, encoding the symbol
    first if it is not cached: for EAN-13, UPC-A and UPC-E, GS1's nominal
    22.85 mm at 0.33 mm, 69.24 modules at any width, for EAN-8 GS1's 18.23 mm at
    0.33 mm, 55.24 modules (the guard bars reach 5 modules lower where text is
    shown); for Code 39, Code 93, Code 128, Codabar and ITF-14, 15 % of the
    symbol's length without its quiet zones, but at least 6.35 mm (ITF-14's
    bearer bars within that height). 0 for two-dimensional symbols, without a
    symbol, or for a width not above 0.
*/
qreal Barcode::standardBarHeight(qreal moduleWidth) const
{
    if (!d)
        return 0;
    d->recompute();
    return d->standardBarHeight(moduleWidth);
}

/*!
    Returns the height in modules of a linear symbol whose bars are
    \a barHeight modules high: the bars and, where isTextVisible() and the text
    takes at most as much as the bars, the text under them. This is the height
    at which toImage() and paint() give bars of \a barHeight modules.
*/
qreal Barcode::heightWithText(qreal barHeight) const
{
    if (!d)
        return 0;
    d->recompute();
    return d->heightWithText(barHeight);
}

} // namespace Tarvik

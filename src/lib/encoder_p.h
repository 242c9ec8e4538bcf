#pragma once

#include "barcode.h"
#include "modulegrid_p.h"
#include "symboltext_p.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <variant>

namespace Tarvik {

// What an encoder makes of a payload: the symbol's modules and the human-readable text
// a linear symbol prints under its bars; or no grid, the kind of refusal and its reason.
//
// The grid's margins are the quiet zone. An encoder leaves them at zero for its row's
// quiet zone, which the barcode then adds; only a quiet zone that depends on the payload
// is the encoder's to set. The text's layout is the row's too: an encoder gives only the
// text, and an empty text for the payload as it is.
struct Encoded
{
    ModuleGrid grid;
    SymbolText text;
    Barcode::Error error = Barcode::NoError;
    QString errorString;

    bool isRefused() const { return grid.isEmpty(); }
    static Encoded refusal(Barcode::Error error, const QString &reason)
    {
        Encoded encoded;
        encoded.error = error;
        encoded.errorString = reason;
        return encoded;
    }
};

// An encoder: a function, without state, from a payload (a QString or a QByteArray,
// never empty) and the options the symbology honours to a symbol or a refusal. The
// barcode checks the options against its symbology's row before it calls one.
using EncodeFunction = Encoded (*)(const QVariant &data, const SymbolOptions &options);

// A value an encoder needs on its way to a symbol, or the refusal that ends the way.
template<typename T> class OrRefusal
{
public:
    OrRefusal(T value)
        : m_value(std::move(value))
    {
    }
    OrRefusal(Encoded refusal)
        : m_value(std::move(refusal))
    {
    }

    explicit operator bool() const { return m_value.index() == 0; }
    // Only where the value is there (get_if keeps std::bad_variant_access out of the
    // library's exports).
    const T &operator*() const { return *std::get_if<0>(&m_value); }
    const T *operator->() const { return std::get_if<0>(&m_value); }
    // Only where the value is not.
    Encoded refusal() const { return *std::get_if<1>(&m_value); }

private:
    std::variant<T, Encoded> m_value;
};

// The refusal of the payload's character at `index`: "Code 39 cannot encode '@'
// (position 6)".
Encoded refuseCharacter(BarcodeType symbology, const QVariant &data, qsizetype index);

// The payload as latin1Payload() gives it, or the refusal of its first character beyond
// Latin-1.
OrRefusal<QByteArray> latin1Bytes(BarcodeType symbology, const QVariant &data);

// The payload's bytes when each lies below 128 and there are at most `maximum` of them.
OrRefusal<QByteArray> asciiBytes(BarcodeType symbology, const QVariant &data, qsizetype maximum);

// The payload, a GS1 element string in the parenthesised form, as the data that follows
// FNC1 in first position; or the refusal, naming the application identifier.
OrRefusal<QByteArray> gs1Bytes(const QVariant &data);

// One row of `width` light modules, to be filled, or the refusal when the row and the
// row's quiet zone are too wide for an image or cannot be allocated.
Encoded linearGrid(BarcodeType symbology, qint64 width);

// The payload as text: text as it is, bytes as Latin-1.
QString payloadText(const QVariant &data);

// The payload as bytes for the library's own encoders: bytes unchanged, text as
// Latin-1. Text with any character outside Latin-1 gives no bytes at all, since
// those encoders would otherwise silently write '?' in its place.
std::optional<QByteArray> latin1Payload(const QVariant &data);

// The payload character at `index` (a UTF-16 index into text, a byte index into
// bytes) as a refusal names it: "'@' (position 6)", "U+0009 (position 2)" for a
// control character, "byte 0xE9 (position 3)" in bytes. Positions count characters
// from 1.
QString describeCharacter(const QVariant &data, qsizetype index);

// Why the error-correction level is outside [minimum, maximum], or an empty string;
// `scale` names the symbology's scale in the message.
QString levelOutOfRange(int level, int minimum, int maximum, const QString &scale);

// A count with thousands separators, as the reasons give them: "2,953".
QString formatCount(qint64 count);

} // namespace Tarvik

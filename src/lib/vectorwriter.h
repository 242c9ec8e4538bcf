/*
 * Turns a barcode's symbol into an SVG, EPS or PDF document of exact paper size. document() builds
 * the bytes from the current settings and write() hands them to a device; after a failure of
 * either, errorString() holds the reason.
 */
#pragma once

#include "tarvik_export.h"

#include <QSharedDataPointer>
#include <QString>

#include <cstdint>

class QIODevice;

namespace Tarvik {

class Barcode;
class VectorWriterPrivate;

class TARVIK_EXPORT VectorWriter
{
public:
    enum Format : std::uint8_t {
        Svg = 0,
        Eps = 1,
        Pdf = 2,
    };

    explicit VectorWriter(Format format = Svg);
    VectorWriter(const VectorWriter &other);
    VectorWriter(VectorWriter &&other) noexcept;
    VectorWriter &operator=(const VectorWriter &other);
    VectorWriter &operator=(VectorWriter &&other) noexcept;
    ~VectorWriter();

    void swap(VectorWriter &other) noexcept { d.swap(other.d); }

    Format format() const;
    void setFormat(Format format);

    qreal moduleWidth() const;
    void setModuleWidth(qreal millimetres);

    qreal symbolHeight() const;
    void setSymbolHeight(qreal modules);

    QString title() const;
    void setTitle(const QString &title);

    bool write(Barcode &barcode, QIODevice *device);
    QByteArray document(Barcode &barcode);

    QString errorString() const;

private:
    // Copies share this object until a non-const access detaches it; its type is complete only in
    // the .cpp, which therefore defines the special members.
    QSharedDataPointer<VectorWriterPrivate> d;
};

} // namespace Tarvik

Q_DECLARE_SHARED(Tarvik::VectorWriter)

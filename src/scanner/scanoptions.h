/*
 * Carries the switches of a still-picture scan as a value whose copies share one record until a
 * setter changes one of them.
 */
#pragma once

#include "tarvikscanner_export.h"

#include <QMetaType>
#include <QObject>
#include <QSharedDataPointer>

namespace Tarvik {

// Complete only in scanoptions.cpp, so the copy, move and destructor bodies must be defined there.
class ScanOptionsPrivate;

class TARVIKSCANNER_EXPORT ScanOptions
{
    Q_GADGET
    Q_PROPERTY(bool thorough READ thorough WRITE setThorough)
    Q_PROPERTY(bool code39FullAscii READ code39FullAscii WRITE setCode39FullAscii)

public:
    ScanOptions();
    ScanOptions(const ScanOptions &other);
    // Leaves other with a null record, which getters, setters and comparison would dereference;
    // assign to it before using it again.
    ScanOptions(ScanOptions &&other) noexcept;
    ScanOptions &operator=(const ScanOptions &other);
    ScanOptions &operator=(ScanOptions &&other) noexcept;
    ~ScanOptions();

    void swap(ScanOptions &other) noexcept { d.swap(other.d); }

    bool operator==(const ScanOptions &other) const;
    bool operator!=(const ScanOptions &other) const { return !(*this == other); }

    bool thorough() const;
    void setThorough(bool thorough);

    bool code39FullAscii() const;
    void setCode39FullAscii(bool fullAscii);

private:
    QSharedDataPointer<ScanOptionsPrivate> d;
};

} // namespace Tarvik

Q_DECLARE_SHARED(Tarvik::ScanOptions)
Q_DECLARE_METATYPE(Tarvik::ScanOptions)

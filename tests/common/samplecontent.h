#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// What a picture under tests/data/scan-samples is expected to hold, from the files
// beside it (see the README there).
struct SampleExpectation
{
    enum Kind { Content, NoSymbol, GroupPart };
    Kind kind = NoSymbol;
    QByteArray bytes; // UTF-8 text or raw bytes
    bool binary = false;
};

SampleExpectation sampleExpectation(const QString &imagePath);

// Whether `got`, read from a picture of the sample folder `folder` (such as
// "upca-2"), is the expected content, allowing for the text conventions that
// changed after the reader version we build with.
bool sampleContentMatches(const QString &folder, const QByteArray &got, const QByteArray &expected);

} // namespace TestSupport

#include "samplecontent.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace TestSupport {

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// UPC-E's eight digits written out as the twelve of UPC-A (number system, manufacturer
// and product code, check digit), after the UPC-E zero-suppression rules.
QByteArray upcAFromUpcE(const QByteArray &upcE)
{
    if (upcE.size() != 8)
        return {};
    const QByteArray d = upcE.mid(1, 6);
    QByteArray body;
    switch (d.at(5)) {
    case '0':
    case '1':
    case '2':
        body = d.left(2) + d.at(5) + "0000" + d.mid(2, 3);
        break;
    case '3':
        body = d.left(3) + "00000" + d.mid(3, 2);
        break;
    case '4':
        body = d.left(4) + "00000" + d.at(4);
        break;
    default:
        body = d.left(5) + "0000" + d.at(5);
    }
    return upcE.left(1) + body + upcE.right(1);
}

// Code 32, the Italian pharmacy code, writes nine digits as six Code 39 characters of
// base 32 (digits and the consonants B to Z but for E, I, O and U); its text is "A"
// and the nine digits.
QByteArray code32FromCode39(const QByteArray &code39)
{
    static const QByteArray digits("0123456789BCDFGHJKLMNPQRSTUVWXYZ");
    if (code39.size() != 6)
        return {};
    qint64 value = 0;
    for (const char c : code39) {
        const qsizetype digit = digits.indexOf(c);
        if (digit < 0)
            return {};
        value = value * 32 + digit;
    }
    return "A" + QByteArray::number(value).rightJustified(9, '0');
}

} // namespace

SampleExpectation sampleExpectation(const QString &imagePath)
{
    const QFileInfo info(imagePath);
    const QString base = info.path() + u'/' + info.completeBaseName();
    SampleExpectation expectation;
    if (QFileInfo::exists(base + QStringLiteral(".bin"))) {
        expectation.kind = SampleExpectation::Content;
        expectation.bytes = readFile(base + QStringLiteral(".bin"));
        expectation.binary = true;
    } else if (QFileInfo::exists(base + QStringLiteral(".txt"))) {
        expectation.kind = SampleExpectation::Content;
        expectation.bytes = readFile(base + QStringLiteral(".txt"));
    } else if (QRegularExpression(QStringLiteral("^\\d+-\\d+$")).match(info.completeBaseName()).hasMatch()) {
        // One part of a structured-append group whose expected content is the merged group.
        expectation.kind = SampleExpectation::GroupPart;
    }
    return expectation;
}

bool sampleContentMatches(const QString &folder, const QByteArray &got, const QByteArray &expected)
{
    if (got == expected)
        return true;
    if (folder.startsWith(u"upca") && expected.size() == 13 && expected.startsWith('0'))
        return got == expected.mid(1); // expected as EAN-13, read as the 12 UPC-A digits
    if (folder.startsWith(u"upce") && expected.size() == 13 && expected.startsWith('0'))
        return upcAFromUpcE(got) == expected.mid(1); // expected as EAN-13, read as the 8 UPC-E digits
    if (folder.startsWith(u"codabar") && expected.size() >= 2)
        return got == expected.mid(1, expected.size() - 2); // expected with start and stop characters
    if (folder.startsWith(u"rss14"))
        return "01" + got == expected; // expected with the application identifier
    if (folder.startsWith(u"rssexpanded")) {
        // Expected without HRI parentheses and with GS separators.
        QByteArray plain = got;
        plain.replace('(', QByteArray()).replace(')', QByteArray());
        return plain == QByteArray(expected).replace('\x1d', QByteArray());
    }
    if (folder == u"code39-1" && expected.size() == 10 && expected.startsWith('A'))
        return code32FromCode39(got) == expected; // expected as Code 32, read as its plain Code 39
    if (folder == u"aztec-1" && expected.size() == 996)
        return got.left(expected.size()) == expected; // padding_bs: a junk tail after the content
    return false;
}

} // namespace TestSupport

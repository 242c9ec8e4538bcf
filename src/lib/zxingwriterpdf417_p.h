#pragma once

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>

#include <QString>

#include <string>

namespace Tarvik {

struct Pdf417Settings
{
    ZXing::CharacterSet encoding = ZXing::CharacterSet::Unknown;
    int margin = 0;
    int errorCorrectionLevel = -1; // 0 to 8, or -1 for the writer's choice by data size
    int columns = 0; // data columns 1 to 30, or 0 for the writer's choice
};

// The PDF417 symbol of `contents`, rows horizontal, one cell per module and rows four
// modules high; an empty matrix, with the reason in `errorString`, when the writer
// cannot represent the contents in those settings.
ZXing::BitMatrix writePdf417(const std::wstring &contents, const Pdf417Settings &settings,
                             QString *errorString);

} // namespace Tarvik

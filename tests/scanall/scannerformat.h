#pragma once

#include <Tarvik/Format>

// The scanner's format of a symbology (a BarcodeType): the reader format of its row in
// the symbology table, which names it as the scanner's formats are named; none for a
// name they lack. Apart from the test, as the table's header and the public one that
// the pictures include are two copies of the library's header.
Tarvik::Format::BarcodeFormat scannerFormatOf(int barcodeType);

#include "format.h"
#include "scanresult.h"

namespace {

// Registered when the library is loaded, so that the types can be found by name
// (QMetaType::fromName, QML, queued connections) before any scan has run.
void registerMetaTypes()
{
    qRegisterMetaType<Tarvik::Format::BarcodeFormat>();
    qRegisterMetaType<Tarvik::Format::BarcodeFormats>();
    qRegisterMetaType<Tarvik::Format::BarcodeFormats>("Tarvik::Format::BarcodeFormats");
    qRegisterMetaType<Tarvik::ScanResult>();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerMetaTypes)

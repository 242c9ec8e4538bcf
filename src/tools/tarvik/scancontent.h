#pragma once

#include <Tarvik/ScanResult>

#include <QString>

// ,"content":{...} for the JSON line of a result whose text is typed content (a Wi-Fi
// network, a contact, ...), the object that "tarvik content" prints; empty for plain
// text and binary results.
QString contentJsonMember(const Tarvik::ScanResult &result);

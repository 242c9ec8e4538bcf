#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// A symbol in two opaque colours as a PNG file of one bit per pixel with a
// two-entry palette: a few hundred bytes where 32-bit pixels take kilobytes.
// Gives nothing for an image with a third colour or a translucent one, which
// Qt's own PNG writer takes instead. With a resolution, the file carries it in a
// pHYs chunk; without one it carries none, rather than a made-up resolution.
std::optional<QByteArray> twoColourPng(const QImage &image, std::optional<qreal> dotsPerInch);

#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QIODevice;

namespace Tarvik {
class Barcode;
}

// Saves the studio's symbol as PNG (or another picture format), SVG, EPS or PDF, the
// format chosen by the file's suffix. Documents for print come from
// Tarvik::VectorWriter, in whole modules of the chosen width.
class SymbolSaver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int barcodeType MEMBER m_type)
    Q_PROPERTY(QVariant content MEMBER m_content)
    Q_PROPERTY(QColor foregroundColor MEMBER m_foreground)
    Q_PROPERTY(QColor backgroundColor MEMBER m_background)
    Q_PROPERTY(int quietZone MEMBER m_quietZone)
    Q_PROPERTY(bool textVisible MEMBER m_textVisible)
    // The symbol options by the Barcode item's property names, such as
    // {"version": 5, "gs1": false}; names that are no option are ignored.
    Q_PROPERTY(QVariantMap symbolOptions MEMBER m_options)
    // The printed width of one module in millimetres; 0 (the default) for the
    // preferred size at 96 pixels an inch.
    Q_PROPERTY(qreal moduleWidth MEMBER m_moduleWidth)
    // The height of a linear symbol's bars in modules (Barcode::setBarHeight()); 0 for
    // the preferred height.
    Q_PROPERTY(qreal barHeight MEMBER m_barHeight)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    using QObject::QObject;

    // Writes the symbol into `file`, replacing it only once the whole symbol is
    // written; false with errorString set, naming the file and the reason, when that
    // fails.
    Q_INVOKABLE bool save(const QUrl &file);
    QString errorString() const { return m_errorString; }

    // The bar height in modules that the symbology's standard asks at moduleWidth, or
    // at the preferred size's module width; 0 for two-dimensional symbols.
    Q_INVOKABLE qreal standardBarHeight();

    // The suffixes save() writes, in lower case: svg, eps, pdf and the picture formats.
    static QStringList writableSuffixes();

signals:
    void errorStringChanged();

private:
    std::optional<Tarvik::Barcode> symbol();
    qreal pixelsPerModule(const Tarvik::Barcode &barcode) const;
    qreal printedModuleWidth(const Tarvik::Barcode &barcode) const;
    QImage picture(Tarvik::Barcode &barcode) const;
    bool write(Tarvik::Barcode &barcode, QIODevice *device, const QString &suffix, QString *reason);
    bool fail(const QString &reason);

    int m_type = 0;
    QVariant m_content;
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    int m_quietZone = -1;
    bool m_textVisible = false;
    QVariantMap m_options;
    qreal m_moduleWidth = 0;
    qreal m_barHeight = 0;
    QString m_errorString;
};

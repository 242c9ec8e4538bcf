#include <Tarvik/Barcode>

#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

// The QML item's enum of symbologies is written out for moc; the library's list is
// the table. They must agree value for value.
class TestQuickEnum : public QObject
{
    Q_OBJECT

private slots:
    void enumFollowsTheTable();
};

void TestQuickEnum::enumFollowsTheTable()
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(TARVIK_QML_IMPORT_DIR));
    QQmlComponent component(&engine);
    component.setData("import org.velora.tarvik\nBarcode {}\n", QUrl());
    const std::unique_ptr<QObject> item(component.create());
    QVERIFY2(item, qPrintable(component.errorString()));
    const QMetaObject *meta = item->metaObject();
    const QMetaEnum types = meta->enumerator(meta->indexOfEnumerator("BarcodeType"));
    QVERIFY(types.isValid());

    const QList<Tarvik::BarcodeType> library = Tarvik::Barcode::types();
    QCOMPARE(types.keyCount(), library.size());
    for (int i = 0; i < types.keyCount(); ++i) {
        QCOMPARE(types.value(i), int(library[i]));
        // The key is the C++ name, "EAN13" for "ean13", "MicroQRCode" for "microqr".
        const QString key = QString::fromLatin1(types.key(i)).toLower();
        QVERIFY2(key.startsWith(Tarvik::Barcode::typeName(library[i])), types.key(i));
    }
}

QTEST_MAIN(TestQuickEnum)
#include "tst_quickenum.moc"

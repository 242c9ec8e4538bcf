#include "studiotesthelper.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(BarcodeStudioPlugin)

// Gives the QML tests the studio's own module, the toolkit's modules from the build
// tree, and a helper for files.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(TARVIK_QML_IMPORT_DIR));
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("StudioTest", 1, 0, "Files", &m_helper);
    }

private:
    StudioTestHelper m_helper;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_studiopages, Setup)

#include "tst_studiopages.moc"

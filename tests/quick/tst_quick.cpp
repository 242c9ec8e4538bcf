#include "imageinspector.h"

#include <QQmlEngine>
#include <QtQuickTest>

// Gives the QML tests the build tree's QML modules and the image inspector.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(TARVIK_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("TarvikTest", 1, 0, "Inspector", &m_inspector);
    }

private:
    ImageInspector m_inspector;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_quick, Setup)

#include "tst_quick.moc"

#include <QQmlEngine>
#include <QtQuickTest>

// Gives the QML tests of the studio's content forms the build tree's QML modules.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(TARVIK_QML_IMPORT_DIR));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_contentforms, Setup)

#include "tst_contentforms.moc"

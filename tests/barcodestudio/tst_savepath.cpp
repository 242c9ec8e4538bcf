/*
 * Exercises SavePath on two sides: building a file URL from a folder, a typed name and a format
 * suffix, and answering questions about URLs that may or may not exist on disk. initTestCase runs
 * before the other slots and puts a `labels` folder into the temporary directory, which the table
 * rows and existsAndFolders both depend on. The rows of fileFor_data feed fileFor one at a time,
 * each with the same temporary directory as the starting folder. The directory goes away with the
 * test object.
 */
#include "savepath.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// What the save dialog makes of a typed name, and what it asks of the file system.
class TestSavePath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fileFor_data();
    void fileFor();
    void existsAndFolders();

private:
    QTemporaryDir m_dir;
};

void TestSavePath::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("labels")));
}

void TestSavePath::fileFor_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected"); // relative to the folder, or absolute; empty for none
    QTest::newRow("a name gets the format's suffix") << "ticket"
                                                     << "png"
                                                     << "ticket.png";
    // What the user typed wins over the chosen format: svg is asked for, yet the name stays
    // ticket.pdf.
    QTest::newRow("a suffix the saver writes is kept") << "ticket.pdf"
                                                       << "svg"
                                                       << "ticket.pdf";
    QTest::newRow("in capitals too") << "TICKET.SVG"
                                     << "png"
                                     << "TICKET.SVG";
    // `v2` is not a suffix of a written format, so it counts as part of the name and .pdf goes
    // after it.
    QTest::newRow("a dot that is no suffix") << "ticket.v2"
                                             << "pdf"
                                             << "ticket.v2.pdf";
    QTest::newRow("white space around it goes") << "  ticket  "
                                                << "png"
                                                << "ticket.png";
    QTest::newRow("in a folder below") << "labels/ticket"
                                       << "png"
                                       << "labels/ticket.png";
    // The comparison is between URLs as written, so a `..` left in the path would fail even though
    // it leads to the same file.
    QTest::newRow("steps up are resolved") << "labels/../ticket"
                                           << "png"
                                           << "ticket.png";
    // Depends on the folder from initTestCase being on disk; a plain name gets .png, as the first
    // row shows.
    QTest::newRow("a folder stays a folder") << "labels"
                                             << "png"
                                             << "labels";
    QTest::newRow("an absolute path") << "/tmp/ticket"
                                      << "png"
                                      << "/tmp/ticket.png";
    QTest::newRow("home") << "~/ticket"
                          << "png" << QDir::homePath() + "/ticket.png";
    QTest::newRow("nothing typed") << ""
                                   << "png" << QString();
    QTest::newRow("white space only") << "   "
                                      << "png" << QString();
}

void TestSavePath::fileFor()
{
    QFETCH(QString, typed);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    const QUrl folder = QUrl::fromLocalFile(m_dir.path());
    const QUrl file = SavePath::fileFor(folder, typed, suffix);
    // An empty expectation stands for an empty URL and is handled apart, since resolving an empty
    // path against the folder would name the folder itself.
    if (expected.isEmpty()) {
        QVERIFY(file.isEmpty());
        return;
    }
    // absoluteFilePath leaves an absolute path as it is, so the /tmp and home rows pass through
    // the same line as the relative ones.
    QCOMPARE(file, QUrl::fromLocalFile(QDir(m_dir.path()).absoluteFilePath(expected)));
}

void TestSavePath::existsAndFolders()
{
    const QUrl folder = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("labels")));
    QVERIFY(SavePath::exists(folder));
    QVERIFY(SavePath::isFolder(folder));
    // Nothing creates this file. folderOf and nativePath must work on the path alone, as a file
    // about to be saved does not exist yet.
    const QUrl missing = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("labels/missing.png")));
    QVERIFY(!SavePath::exists(missing));
    QVERIFY(!SavePath::isFolder(missing));
    QCOMPARE(SavePath::folderOf(missing), folder);
    QCOMPARE(SavePath::nativePath(missing), QDir::toNativeSeparators(missing.toLocalFile()));
    // A URL that is not a local file counts as not existing, rather than being looked up by its
    // path.
    QVERIFY(!SavePath::exists(QUrl(QStringLiteral("https://example.org/ticket.png"))));
}

QTEST_GUILESS_MAIN(TestSavePath)

#include "tst_savepath.moc"

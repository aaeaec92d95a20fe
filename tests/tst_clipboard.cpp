#include "editor/PasteBox.h"
#include "platform/Clipboard.h"
#include "platform/ClipboardWatch.h"
#include "platform/Error.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

class ClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void watchNotifiesAtJoinAndOnEveryChangeUntilLeft();
    void pictureOnClipboard_data();
    void pictureOnClipboard();
    void takingWithoutPictureFails();

    void frameDotsAlternateRoundTheBox_data();
    void frameDotsAlternateRoundTheBox();
};

void ClipboardTest::init()
{
    QGuiApplication::clipboard()->clear();
}

void ClipboardTest::watchNotifiesAtJoinAndOnEveryChangeUntilLeft()
{
    ClipboardWatch watch;
    QSignalSpy changes(&watch, &ClipboardWatch::changed);
    watch.join();
    QCOMPARE(changes.count(), 1);
    watch.join();
    QCOMPARE(changes.count(), 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    QGuiApplication::clipboard()->setImage(QImage(2, 2, QImage::Format_RGB32));
    QGuiApplication::clipboard()->clear();
    QCOMPARE(changes.count(), 4);
    watch.leave();
    QGuiApplication::clipboard()->setText(QStringLiteral("more"));
    QCOMPARE(changes.count(), 4);
    QVERIFY(!watch.joined());
}

void ClipboardTest::pictureOnClipboard_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("picture");
    QTest::newRow("empty") << false << false;
    QTest::newRow("text only") << true << false;
    QTest::newRow("picture") << false << true;
}

void ClipboardTest::pictureOnClipboard()
{
    QFETCH(bool, text);
    QFETCH(bool, picture);
    if (text)
        QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    if (picture) {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(qRgb(10, 20, 30));
        QGuiApplication::clipboard()->setImage(image);
    }
    QCOMPARE(clipboard::holdsPicture(), picture);
    if (picture) {
        const QImage taken = clipboard::takePicture();
        QCOMPARE(taken.format(), QImage::Format_RGB32);
        QCOMPARE(taken.size(), QSize(3, 2));
        QCOMPARE(taken.pixel(2, 1), qRgb(10, 20, 30));
    }
}

void ClipboardTest::takingWithoutPictureFails()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    try {
        clipboard::takePicture();
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QStringLiteral("Unsupported clipboard format"));
    }
}

void ClipboardTest::frameDotsAlternateRoundTheBox_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QList<QPoint>>("dots");
    QTest::newRow("4 x 3") << QSize(4, 3) << QList<QPoint>{{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}};
    QTest::newRow("1 x 1") << QSize(1, 1) << QList<QPoint>{{0, 0}};
    QTest::newRow("3 x 1") << QSize(3, 1) << QList<QPoint>{{0, 0}, {2, 0}};
    QTest::newRow("1 x 3") << QSize(1, 3) << QList<QPoint>{{0, 0}, {0, 2}};
    QTest::newRow("empty") << QSize(0, 5) << QList<QPoint>{};
}

void ClipboardTest::frameDotsAlternateRoundTheBox()
{
    QFETCH(QSize, box);
    QFETCH(QList<QPoint>, dots);
    QCOMPARE(paste::frameDots(box), dots);
}

QTEST_MAIN(ClipboardTest)
#include "tst_clipboard.moc"

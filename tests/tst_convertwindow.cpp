/*
 * Tests that turning a picture into a listing file and a hex payload file gives the right bytes,
 * screen texts and record, and that a failed run leaves earlier results alone. Each test creates
 * an AppHarness first, then puts a picture and a file name into the shared ImageForm, clicks one
 * of the two layout buttons, and compares the files in the harness directory with what the form
 * shows. Form state is compared through snapshots, taken before and after the click or written out
 * by hand. Picture and fields must be set before the click, because the conversion reads them at
 * that moment.
 */
#include "app/ImageWin.h"
#include "tests/support/AppHarness.h"
#include "tests/support/ArrowExample.h"
#include "tests/support/Files.h"
#include "tests/support/Pictures.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

void clickVert()
{
    QTest::mouseClick(ImageForm->ConvertBtn, Qt::LeftButton);
}

void clickHoriz()
{
    QTest::mouseClick(ImageForm->Button1, Qt::LeftButton);
}

// One snapshot of what a conversion may change. It is filled by position in atStart(), now() and
// the expected lists in the tests, so a new or moved field must be changed in all of them
// together.
struct Shown
{
    QString memo;
    QString size;
    QString unitX;
    QString unitY;
    QString payloadFileName;
    QString convertedFileName;
    qint64 pixelCount = 0;
    int width = 0;
    int height = 0;
    bool horizontal = false;
    // True when both send buttons are enabled; one disabled button is enough to make it false.
    bool sendEnabled = false;

    // Before any conversion: design captions, empty record, send buttons off.
    static Shown atStart() { return {{}, {}, "BYTES", "BITS", {}, {}, 0, 0, 0, false, false}; }

    static Shown now()
    {
        const TImageForm &f = *ImageForm;
        return {f.Memo1->toPlainText(), f.lbSize->text(), f.lblXu->text(), f.lblYu->text(), f.PayloadFileName,
                f.ConvertedFileName, f.PixelCount, f.BmpWidth, f.BmpHeight, f.ConvertedHoriz,
                f.btnWrLCD->isEnabled() && f.btnEepSave->isEnabled()};
    }
};

// Compares field by field so that a failure names the field. A failed QCOMPARE records the failure
// and returns from this helper, while the calling test carries on with its next statement.
void compareShown(const Shown &actual, const Shown &expected)
{
    QCOMPARE(actual.memo, expected.memo);
    QCOMPARE(actual.size, expected.size);
    QCOMPARE(actual.unitX, expected.unitX);
    QCOMPARE(actual.unitY, expected.unitY);
    QCOMPARE(actual.payloadFileName, expected.payloadFileName);
    QCOMPARE(actual.convertedFileName, expected.convertedFileName);
    QCOMPARE(actual.pixelCount, expected.pixelCount);
    QCOMPARE(actual.width, expected.width);
    QCOMPARE(actual.height, expected.height);
    QCOMPARE(actual.horizontal, expected.horizontal);
    QCOMPARE(actual.sendEnabled, expected.sendEnabled);
}

}

class ConvertWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void arrowExample_data()
    {
        addArrowListingRows();
    }

    void arrowExample()
    {
        QFETCH(bool, addLineFeed);
        QFETCH(QByteArray, listing);
        AppHarness harness;
        const QString path = harness.path(QStringLiteral("arrow.bmp"));
        // Checks the starting state first, so that the later differences are known to come from
        // the click.
        compareShown(Shown::now(), Shown::atStart());
        ImageForm->Image1->installPicture(arrowPicture());
        ImageForm->CurrentFileName = path;
        ImageForm->cbLF->setChecked(addLineFeed);

        clickVert();

        QCOMPARE(harness.dialogs().asked, QStringList());
        // The expected listing has a place for the picture's path, filled by arg(), and is
        // compared as raw local 8-bit bytes, line ends included.
        QCOMPARE(readFile(harness.path(QStringLiteral("arrow.bas"))),
                 QString::fromLatin1(listing).arg(path).toLocal8Bit());
        QCOMPARE(readFile(harness.path(QStringLiteral("arrow.eep"))), ArrowPayloadFile);
        // The arrow is 3 wide and 16 high, hence 48 pixels. The vertical layout packs bits
        // downwards, so X is labelled BITS and Y BYTES, the reverse of the starting captions.
        compareShown(Shown::now(), {arrowViewLines(path).join(u'\n'), ArrowSizeText, "BITS", "BYTES",
                                    harness.path(QStringLiteral("arrow.eep")), path, 48, 3, 16, false, true});
    }

    // The unit labels follow the layout of the last completed conversion.
    void layoutsAlternate()
    {
        AppHarness harness;
        ImageForm->Image1->installPicture(blackPicture(12, 1));
        // The name has no directory, so the output goes to the working directory. The test reads
        // it through harness.path(), so the two must be the same place.
        ImageForm->CurrentFileName = QStringLiteral("logo.bmp");

        clickHoriz();
        // Twelve black pixels in a row are 1111 1111 1111 0000, that is $FF,$F0: the leftmost
        // pixel is the highest bit and the rest of the last byte is filled with zeros. The byte
        // figure in the size text is 12 / 8 rounded down, 1.
        compareShown(Shown::now(), {";logo.bmp (12 x 1)\nData: $FF,$F0;", "SIZE: 12 pixels X:=12 Y:=1 Bytes:=1",
                                    "BYTES", "BITS", "logo.eep", "logo.bmp", 12, 12, 1, true, true});
        QCOMPARE(readFile(harness.path(QStringLiteral("logo.eep"))), QByteArray("FFF0\r\n"));

        clickVert();
        QCOMPARE(ImageForm->lblXu->text(), QStringLiteral("BITS"));
        QCOMPARE(ImageForm->lblYu->text(), QStringLiteral("BYTES"));
        QCOMPARE(ImageForm->ConvertedHoriz, false);
        // With a height of 1, every column becomes one byte holding a single pixel in its lowest
        // bit, so 12 columns give twelve times $01.
        QCOMPARE(ImageForm->Memo1->toPlainText(), QStringLiteral(";logo.bmp (12 x 1)\nData: $01,$01,$01,$01,$01,$01,"
                                                                 "$01,$01,$01,$01,$01,$01;"));

        // A third run back to the first layout shows that the labels are set in both directions,
        // not just changed once.
        clickHoriz();
        QCOMPARE(ImageForm->lblXu->text(), QStringLiteral("BYTES"));
        QCOMPARE(ImageForm->lblYu->text(), QStringLiteral("BITS"));
        QCOMPARE(ImageForm->ConvertedHoriz, true);
    }

    // Before any Open or New: empty path, files ".bas" and ".eep" in the
    // working directory, the white start-up picture.
    void startUpPicture()
    {
        AppHarness harness;
        clickVert();
        QCOMPARE(harness.dialogs().asked, QStringList());
        QCOMPARE(ImageForm->Memo1->toPlainText().section(u'\n', 0, 0), QStringLiteral("; (256 x 128)"));
        // 128 rows make 128 / 8 = 16 lines of data below the header, so the text holds 16 line
        // breaks.
        QCOMPARE(ImageForm->Memo1->toPlainText().count(u'\n'), 16);
        QCOMPARE(ImageForm->lbSize->text(), QStringLiteral("SIZE: 32768 pixels X:=256 Y:=128 Bytes:=4096"));
        QCOMPARE(ImageForm->PayloadFileName, QStringLiteral(".eep"));
        // White pixels are 0 bits. There are 256 bytes for each of the 16 bands and two hex digits
        // for each byte, 8192 zeros in all, then one line end.
        QCOMPARE(readFile(harness.path(QStringLiteral(".eep"))), QByteArray(256 * 16 * 2, '0') + "\r\n");
        QVERIFY(readFile(harness.path(QStringLiteral(".bas"))).startsWith("; (256 x 128)\r\n"));
    }

    // An empty picture converts as 0 x 0, also in the zoomed view, whose
    // control is larger than the picture.
    void emptyPicture_data()
    {
        QTest::addColumn<bool>("zoomed");
        QTest::newRow("normal view") << false;
        QTest::newRow("zoomed view") << true;
    }

    void emptyPicture()
    {
        QFETCH(bool, zoomed);
        AppHarness harness;
        // The picture is null and the frame is fitted to 0 x 0 by hand before the optional zoom
        // click, which then works on the empty picture.
        ImageForm->Image1->installPicture(QImage());
        ImageForm->FitFrame(QSize(0, 0));
        if (zoomed)
            QTest::mouseClick(ImageForm->btnZoom, Qt::LeftButton);
        ImageForm->CurrentFileName = QStringLiteral("none.bmp");
        // An empty buffer-size field raises no error here, because there are no bytes to divide
        // into blocks. With a picture that has pixels, a bad number in this field stops the
        // conversion, as failureKeepsPrevious() shows.
        ImageForm->edMCUBuff->setText(QString());

        clickHoriz();

        QCOMPARE(harness.dialogs().asked, QStringList());
        QCOMPARE(readFile(harness.path(QStringLiteral("none.bas"))), QByteArray(";none.bmp (0 x 0)\r\n\r\n"));
        QCOMPARE(readFile(harness.path(QStringLiteral("none.eep"))), QByteArray("\r\n"));
        // Converting nothing still counts as a completed conversion: the names are recorded and
        // the send buttons become enabled.
        compareShown(Shown::now(), {";none.bmp (0 x 0)", "SIZE: 0 pixels X:=0 Y:=0 Bytes:=0", "BYTES", "BITS",
                                    "none.eep", "none.bmp", 0, 0, 0, true, true});
        QVERIFY(!ImageForm->Image1->hasPicture());
    }

    // A picture with a side of 0 keeps its other side: the header, the
    // size figures and the number of listing lines follow the typed size.
    void emptyPictureKeepsItsSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<QString>("sizeText");
        // The vertical layout writes one line for 8 rows, so height 16 gives two lines; the
        // horizontal one writes a line for each row, so height 3 gives three. Height 0 gives none.
        // A line without bytes has its header text but no closing semicolon.
        QTest::newRow("0 x 16 vertical") << QSize(0, 16) << false
                                         << QByteArray(";none.bmp (0 x 16)\r\nData: \r\nData: \r\n\r\n")
                                         << "SIZE: 0 pixels X:=0 Y:=16 Bytes:=0";
        QTest::newRow("0 x 3 horizontal") << QSize(0, 3) << true
                                          << QByteArray(";none.bmp (0 x 3)\r\nData: \r\nData: \r\nData: \r\n\r\n")
                                          << "SIZE: 0 pixels X:=0 Y:=3 Bytes:=0";
        QTest::newRow("40 x 0 vertical") << QSize(40, 0) << false << QByteArray(";none.bmp (40 x 0)\r\n\r\n")
                                         << "SIZE: 0 pixels X:=40 Y:=0 Bytes:=0";
        QTest::newRow("40 x 0 horizontal") << QSize(40, 0) << true << QByteArray(";none.bmp (40 x 0)\r\n\r\n")
                                           << "SIZE: 0 pixels X:=40 Y:=0 Bytes:=0";
    }

    void emptyPictureKeepsItsSize()
    {
        QFETCH(QSize, size);
        QFETCH(bool, horizontal);
        QFETCH(QByteArray, listing);
        QFETCH(QString, sizeText);
        AppHarness harness;
        // A null QImage reports 0 x 0, so the size to keep is handed over separately.
        ImageForm->Image1->installPicture(QImage(), size);
        ImageForm->CurrentFileName = QStringLiteral("none.bmp");

        QTest::mouseClick(horizontal ? ImageForm->Button1 : ImageForm->ConvertBtn, Qt::LeftButton);

        QCOMPARE(harness.dialogs().asked, QStringList());
        QCOMPARE(readFile(harness.path(QStringLiteral("none.bas"))), listing);
        QCOMPARE(readFile(harness.path(QStringLiteral("none.eep"))), QByteArray("\r\n"));
        QCOMPARE(ImageForm->lbSize->text(), sizeText);
        QCOMPARE(ImageForm->BmpWidth, size.width());
        QCOMPARE(ImageForm->BmpHeight, size.height());
        QCOMPARE(ImageForm->PixelCount, 0);
    }

    // The conversion reads the format and link fields as they stand.
    void fieldsAsTheyStand()
    {
        AppHarness harness;
        // A row of 24 pixels is 3 bytes, so two rows give 6 bytes, or 12 hex digits in the
        // payload.
        ImageForm->Image1->installPicture(blackPicture(24, 2));
        ImageForm->CurrentFileName = harness.path(QStringLiteral("bar.bmp"));
        ImageForm->edLineHdr->setText(QStringLiteral("DB "));
        ImageForm->edFrmt->setText(QStringLiteral("0x"));
        ImageForm->edNumSep->setText(QStringLiteral(", "));
        ImageForm->edLineTrlr->setText(QString());
        // The extension is typed without a dot; the listing is still named bar.inc.
        ImageForm->edExt->setText(QStringLiteral("inc"));
        ImageForm->edMCUBuff->setText(QStringLiteral("4"));
        ImageForm->edTxDelim->setText(QStringLiteral(" ] "));

        clickHoriz();

        QCOMPARE(harness.dialogs().asked, QStringList());
        QCOMPARE(ImageForm->Memo1->toPlainText().section(u'\n', 1),
                 QStringLiteral("DB 0xFF, 0xFF, 0xFF\nDB 0xFF, 0xFF, 0xFF"));
        // The buffer size 4 counts hex digits, so 12 digits split into three blocks of 4. The
        // delimiter follows every block, the last included, and is written without the blanks
        // typed around it.
        QCOMPARE(readFile(harness.path(QStringLiteral("bar.eep"))), QByteArray("FFFF]FFFF]FFFF]\r\n"));
        QVERIFY(QFile::exists(harness.path(QStringLiteral("bar.inc"))));
    }

    // A failed conversion shows its error and changes neither the previous
    // files, nor record, size figures, send buttons or unit labels. The
    // listing view is untouched when a file could not be created, shows the
    // new listing when writing failed, and the header alone when the
    // buffer-size field stops the body.
    void failureKeepsPrevious_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("memo");
        // "previous" is a marker for an unchanged listing view; the other memo texts take the
        // picture's path at %1.
        QTest::newRow("directory in the payload's place") << "directory" << "File access denied." << "previous";
        QTest::newRow("listing named like the payload") << "eep" << "I/O error 32." << "previous";
        // The error number comes from ENOSPC because its value belongs to the platform. A row of 9
        // black pixels is 1111 1111 1000 0000, hence $FF,$80.
        QTest::newRow("disk full") << "full" << QStringLiteral("I/O error %1.").arg(ENOSPC)
                                   << ";%1 (9 x 2)\nData: $FF,$80;\nData: $FF,$80;";
        QTest::newRow("invalid buffer size") << "buffer" << "'6 4' is not a valid integer value." << ";%1 (9 x 2)";
    }

    void failureKeepsPrevious()
    {
        QFETCH(QString, cause);
        QFETCH(QString, error);
        QFETCH(QString, memo);
        AppHarness harness;
        const QString path = harness.path(QStringLiteral("pic.bmp"));
        const QString listingPath = harness.path(QStringLiteral("pic.bas"));
        const QString payloadPath = harness.path(QStringLiteral("pic.eep"));
        // The first, successful conversion is 2 x 8 and vertical: two full columns give FFFF. The
        // failing one is 9 x 2 and horizontal, so its size, pixel count, layout and labels all
        // differ and any value that slipped through would show.
        ImageForm->Image1->installPicture(blackPicture(2, 8));
        ImageForm->CurrentFileName = path;
        clickVert();
        const Shown before = Shown::now();
        const QByteArray listingBefore = readFile(listingPath);
        const QByteArray payloadBefore = readFile(payloadPath);
        QCOMPARE(payloadBefore, QByteArray("FFFF\r\n"));

        if (cause == QLatin1String("directory")) {
            // A directory cannot be opened as a file for writing, so creating the payload fails
            // before anything is shown.
            QVERIFY(QFile::remove(payloadPath));
            QVERIFY(QDir(harness.dir()).mkdir(QStringLiteral("pic.eep")));
        } else if (cause == QLatin1String("eep")) {
            ImageForm->edExt->setText(QStringLiteral("eep"));
        } else if (cause == QLatin1String("full")) {
            if (!QFileInfo::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full here");
            QVERIFY(QFile::remove(payloadPath));
            // /dev/full can be opened but refuses every write with ENOSPC. The failure therefore
            // comes at the writing stage, when the new listing is already in view.
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), payloadPath));
        } else {
            ImageForm->edMCUBuff->setText(QStringLiteral("6 4"));
        }
        ImageForm->Image1->installPicture(blackPicture(9, 2));

        clickHoriz();

        QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{error});
        Shown expected = before;
        if (memo != QLatin1String("previous"))
            expected.memo = memo.arg(path);
        compareShown(Shown::now(), expected);
        QCOMPARE(readFile(listingPath), listingBefore);
        // In the other two cases the test itself replaced the payload file by a directory or a
        // link, so there are no old bytes to compare.
        if (cause == QLatin1String("eep") || cause == QLatin1String("buffer"))
            QCOMPARE(readFile(payloadPath), payloadBefore);
        // The wide pattern and the hidden entries would reveal temporary files left behind. System
        // entries are needed to list the link to a device in the "full" case.
        const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System;
        const QStringList outputs = QDir(harness.dir()).entryList({QStringLiteral("*pic*")}, everything);
        QCOMPARE(outputs, (QStringList{"pic.bas", "pic.eep"}));
    }

    void failedFirstConversionEnablesNothing()
    {
        AppHarness harness;
        // The directory "missing" does not exist, so no output file can be created, and there is
        // no earlier conversion whose results could remain.
        ImageForm->CurrentFileName = harness.path(QStringLiteral("missing/pic.bmp"));
        clickVert();
        QCOMPARE(harness.dialogs().shown(QStringLiteral("error")), QStringList{"Invalid filename."});
        compareShown(Shown::now(), Shown::atStart());
    }
};

// The test class is defined in this .cpp file, so its generated .moc file has to be included after
// the class.
QTEST_MAIN(ConvertWindowTest)
#include "tst_convertwindow.moc"

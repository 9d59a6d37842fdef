/*
 * Checks the runtime's conversions between numbers and text, and between text and single-byte
 * code-page bytes, as well as the random generator reached through the fake platform. Each _data
 * function feeds rows to the test of the same name. Tests that expect a runtime error create a
 * FakePlatform first: the failing call then throws ProgramEnded, and the error's prompt and title
 * are recorded in the platform's errors list, where the test reads them.
 */
#include "fakeplatform.h"

#include "runtime/ansitext.h"
#include "runtime/conversions.h"
#include "runtime/integer.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <string>
#include <limits>

using namespace rt;

class tst_Conversions : public QObject
{
    Q_OBJECT

private slots:
    void cstr_data();
    void cstr();
    void overflowEndsTheProgram_data();
    void overflowEndsTheProgram();
    void cint_data();
    void cint();
    void format_data();
    void format();
    void val_data();
    void val();
    void valReadsAPointInEveryLocale_data();
    void valReadsAPointInEveryLocale();
    void cdbl_data();
    void cdbl();
    void cdblRejectsWhatIsNoNumber_data();
    void cdblRejectsWhatIsNoNumber();
    void ansi_data();
    void ansi();
    void ansiDecodesEveryByte();
    void randomStaysBelowOne();
    void reseedWithANumberRepeatsTheSequence();
};

void tst_Conversions::cstr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("two digits") << 12 << "12";
    QTest::newRow("negative") << -5 << "-5";
    // No thousands separator appears even at the largest Integer value.
    QTest::newRow("largest, no grouping") << 32767 << "32767";
}

void tst_Conversions::cstr()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(CStr(Integer(value)), text);
}

void tst_Conversions::overflowEndsTheProgram_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::newRow("past 32767") << 32767 << 1;
    QTest::newRow("below -32768") << -32768 << -1;
}

void tst_Conversions::overflowEndsTheProgram()
{
    QFETCH(int, start);
    QFETCH(int, step);
    FakePlatform platform;
    // Integer is the 16-bit value type, so the two rows step just past either end of
    // -32768..32767.
    Integer counter(start);
    try {
        counter += step;
        QFAIL("the addition went through");
    } catch (const ProgramEnded &end) {
        // Any nonzero status passes; the exact status is not pinned.
        QVERIFY(end.status != 0);
    }
    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].prompt, QStringLiteral("Errore di run-time '6':\n\nOverflow"));
    QCOMPARE(platform.errors[0].title, QStringLiteral("Velmora"));
    // The counter still holds its start value, so a failed addition stores nothing: 32767 + 1
    // leaves 32767.
    QCOMPARE(int(counter), start);
}

void tst_Conversions::cint_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("whole") << 900.0 << 900;
    // An exact half rounds to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
    QTest::newRow("half goes to even, down") << 2.5 << 2;
    QTest::newRow("half goes to even, up") << 3.5 << 4;
    QTest::newRow("nearest below") << 6.49 << 6;
    // -32768.4 rounds to -32768, the lowest Integer value, so this row must not raise an overflow.
    QTest::newRow("lowest") << -32768.4 << -32768;
}

void tst_Conversions::cint()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(CInt(value)), expected);
}

void tst_Conversions::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "00";
    QTest::newRow("one digit") << 5.0 << "05";
    QTest::newRow("two digits") << 15.0 << "15";
    // "00" only sets a minimum of two digits and never truncates: 5 becomes "05", but 123 keeps
    // all three digits.
    QTest::newRow("three digits stay") << 123.0 << "123";
}

void tst_Conversions::format()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Format(value, QStringLiteral("00")), text);
}

void tst_Conversions::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("record line") << "12\r\n" << 12.0;
    // Val reads only the leading number and stops at the first character that cannot continue it,
    // so "7\r\n9\r\n" gives 7.
    QTest::newRow("several lines") << "7\r\n9\r\n" << 7.0;
    QTest::newRow("blanks first") << "  42 punti" << 42.0;
    QTest::newRow("letters first") << "Mario 12" << 0.0;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("fraction") << "1.5x" << 1.5;
    QTest::newRow("exponent") << "2e3" << 2000.0;
    // A point or a sign with no digits after it reads as 0.
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("lone sign") << "-" << 0.0;
    QTest::newRow("a tab first") << "\t7" << 7.0;
    // Blanks and tabs before the digits are skipped, but a line end is not: reading stops there
    // and gives 0.
    QTest::newRow("a line end first") << "\r\n5\r\n" << 0.0;
    QTest::newRow("a blank, then a line end") << " \n5" << 0.0;
}

void tst_Conversions::val()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(Val(text), number);
}

void tst_Conversions::valReadsAPointInEveryLocale_data()
{
    // Where the C library's decimal point is a comma once Qt has set the locale from LANG.
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("Italian, a fraction") << QByteArray("it_IT.UTF-8") << ".5e1" << 5.0;
    QTest::newRow("German, a fraction") << QByteArray("de_DE.UTF-8") << "1.5e1\r\n" << 15.0;
    // Only a point counts as a decimal separator, even in a comma locale: "2,5" stops at the comma
    // and reads 2.
    QTest::newRow("Italian, a comma") << QByteArray("it_IT.UTF-8") << "2,5" << 2.0;
}

void tst_Conversions::valReadsAPointInEveryLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    QFETCH(double, number);
    // The name is copied because the pointer that setlocale returns can be overwritten by the next
    // setlocale call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, locale.constData()))
        QFAIL(qPrintable("the locale " + locale + " is not on this machine (tools/install-deps makes it)"));
    const double read = Val(text);
    // The locale is restored before comparing, because a failing QCOMPARE returns from the test at
    // once and would skip the restore.
    std::setlocale(LC_ALL, before.c_str());
    QCOMPARE(read, number);
}

void tst_Conversions::cdbl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("score") << "12" << 12.0;
    // Unlike the rows below, blanks around a single number are accepted.
    QTest::newRow("blanks around") << " 31 " << 31.0;
    QTest::newRow("largest score") << "32767" << 32767.0;
}

void tst_Conversions::cdbl()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    QCOMPARE(CDbl(text), number);
}

void tst_Conversions::cdblRejectsWhatIsNoNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("trailing letters") << "12a";
    QTest::newRow("two numbers") << "1 2";
    // A vertical tab is not skipped as a leading blank, so the text fails with type mismatch
    // (error 13).
    QTest::newRow("a blank the leading number does not skip") << "\v2";
}

void tst_Conversions::cdblRejectsWhatIsNoNumber()
{
    QFETCH(QString, text);
    FakePlatform platform;
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, CDbl(text));
    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].prompt,
             QStringLiteral("Errore di run-time '13':\n\nTipo non corrispondente"));
}

void tst_Conversions::ansi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "Mario" << QByteArray("Mario");
    QTest::newRow("accent") << "Niccolò è" << QByteArray("Niccol\xF2 \xE8");
    // In this code page € is the single byte 0x80.
    QTest::newRow("euro") << "€" << QByteArray("\x80");
    // Each character with no byte in the code page becomes one '?': Ł gives one '?', and 日本 gives
    // two.
    QTest::newRow("outside the code page") << "Łukasz 日本" << QByteArray("?ukasz ??");
    // A character outside the basic plane takes two UTF-16 units but still yields a single '?'.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("a\xF0\x9F\x8E\xB5z") << QByteArray("a?z");
    QTest::newRow("lone surrogate at the end") << (QStringLiteral("a") + QChar(0xD800)) << QByteArray("a?");
    // A name typed with a combining accent is the code page's composed letter.
    QTest::newRow("e and a combining acute") << QStringLiteral("Andre\u0301") << QByteArray("Andr\xE9");
    QTest::newRow("combining accents on capitals") << QStringLiteral("E\u0300 A\u0308")
                                                   << QByteArray("\xC8 \xC4");
    // With no composed form available, the letter is kept and the mark alone becomes '?'.
    QTest::newRow("no composed form in the code page") << QStringLiteral("q\u0301") << QByteArray("q?");
}

void tst_Conversions::ansi()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toAnsi(text), bytes);
}

void tst_Conversions::ansiDecodesEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromAnsi(all);
    // Each of the 256 bytes decodes to exactly one character; none is dropped or expanded.
    QCOMPARE(text.size(), 256);
    QCOMPARE(text[0xE8], QChar(u'è'));
    QCOMPARE(text[0x80], QChar(u'€'));
}

void tst_Conversions::randomStaysBelowOne()
{
    FakePlatform platform; // no values queued: the real generator answers
    // Seeding with no argument gives a sequence that this test does not predict.
    platform.reseed();
    float largest = 0;
    for (int i = 0; i < 200000; ++i) {
        const float r = platform.nextRandom();
        QVERIFY(r >= 0.0f);
        QVERIFY(r < 1.0f);
        largest = std::max(largest, r);
    }
    // The largest draw must come close to 1, so the values span the whole range up to 1 rather
    // than a smaller part of it.
    QVERIFY(largest > 0.999f);
}

void tst_Conversions::reseedWithANumberRepeatsTheSequence()
{
    FakePlatform platform;
    platform.reseed(12345.5f);
    const float first = platform.nextRandom();
    const float second = platform.nextRandom();
    // Reseeding with the same number restarts the same sequence, so the next two draws repeat the
    // first two.
    platform.reseed(12345.5f);
    QCOMPARE(platform.nextRandom(), first);
    QCOMPARE(platform.nextRandom(), second);
}

QTEST_GUILESS_MAIN(tst_Conversions)
#include "tst_conversions.moc"

/*
 * Turns text into numbers and numbers into text. Val and CDbl share one path: skip the leading
 * characters isBlank accepts, let numberLength measure the number there, and hand only those
 * characters to parse. Val answers 0 when nothing is measured; CDbl raises a type mismatch unless
 * the number fills the trimmed text. CInt rounds to the nearest and raises overflow outside 16
 * bits, and Format pads the rounded value with zeros.
 */
#include "conversions.h"

#include "runtimeerror.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace rt {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Length of the number at text[from...]: sign, digits, optional fraction, optional
// exponent. 0 when no digit is found.
qsizetype numberLength(const QString &text, qsizetype from)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };

    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (isDigit(i)) { ++i; ++digits; }
    if (i < n && text[i] == u'.') {
        ++i;
        while (isDigit(i)) { ++i; ++digits; }
    }
    if (digits == 0)
        return 0;
    // An exponent mark is taken only with digits after it: "1e" measures 1 and "-1.5e3x" measures
    // 6, while a lone "." or "+" has no digit and measures 0.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }
    return i - from;
}

double parse(const QString &text, qsizetype from, qsizetype length)
{
    // The decimal separator is the point whatever the user's locale: the application
    // sets the C library's locale from the environment, and an Italian one would read
    // "1.5" as 1.
    static const locale_t pointDecimals = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    // Only the measured characters reach strtod_l, so it reads no further than numberLength
    // allowed; they are all ASCII, which Latin-1 keeps as they are.
    const QByteArray ascii = text.mid(from, length).toLatin1();
    return strtod_l(ascii.constData(), nullptr, pointDecimals);
}

} // namespace

QString CStr(Integer value)
{
    return QString::number(int(value));
}

Integer CInt(double value)
{
    // Rounding happens before the range check, so 32767.4 gives 32767 but 32767.5 rounds to 32768
    // and overflows.
    const double nearest = std::nearbyint(value);
    if (!(nearest >= -32768.0 && nearest <= 32767.0)) // also catches NaN
        raiseError(ErrorNumber::Overflow);
    return Integer(static_cast<int>(nearest));
}

float Int(float value)
{
    return std::floor(value);
}

QString Format(double value, const QString &pattern)
{
    const int width = int(pattern.count(u'0'));
    const double whole = std::nearbyint(value);
    QString digits = QString::number(std::fabs(whole), 'f', 0).rightJustified(width, u'0');
    // Format(-3.6, "000"): whole is -4, the digits of 4 are padded to "004", and the sign goes
    // back in front, giving "-004".
    return whole < 0 ? u'-' + digits : digits;
}

double Val(const QString &text)
{
    qsizetype from = 0;
    while (from < text.size() && isBlank(text[from]))
        ++from;
    const qsizetype length = numberLength(text, from);
    return length == 0 ? 0.0 : parse(text, from, length);
}

double CDbl(const QString &text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    const QString trimmed = text.mid(first, end - first);
    const qsizetype length = numberLength(trimmed, 0);
    // " 12 3 " trims to "12 3", where the number measures 2 of its 4 characters, so it is a
    // mismatch.
    if (length == 0 || length != trimmed.size())
        raiseError(ErrorNumber::TypeMismatch);
    return parse(trimmed, 0, length);
}

} // namespace rt

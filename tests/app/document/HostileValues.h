#pragma once
// The values typed into number boxes to try them: what fingers slip into and
// pasted texts bring (huge, negative, not a number, 40,000 characters, tabs and
// line breaks), and a family of short strings of digits, signs and letters drawn
// with a fixed seed.
#include <QString>
#include <QStringList>

#include <random>

// The named values, then family strings of the family.
inline QStringList hostileValues(int family = 24)
{
    QStringList values = {"1e308", "-5", "NaN", "100001", "abc", QString(40000, u'7'), QString(40000, u'x'),
                          "5\t6",  "5\r\n6", "12\n", " 3.5 ", "0", "100000", "-0.5", ".5", "7,5", "inf", "12 ft"};
    // A family of short strings of digits, signs, points and letters, fixed seed.
    std::mt19937 random(72);
    const QString alphabet = QStringLiteral("0123456789.-+eE, xa");
    for (int n = 0; n < family; ++n) {
        QString s;
        for (int length = 1 + int(random() % 7); length > 0; --length)
            s += alphabet[int(random() % unsigned(alphabet.size()))];
        values << s;
    }
    return values;
}


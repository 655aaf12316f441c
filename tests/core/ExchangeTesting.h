#pragma once
// Helpers shared by the swatch exchange tests: byte comparison that shows
// where two files part, code page 950 text built line by line, and a private
// folder for the files written.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

#include "core/SwatchLine.h"
#include "core/Unit_maincolor.h"
#include "platform/core/Cp950.h"

namespace exchange_testing {

// A byte as it reads in a message: printable ASCII as itself, others escaped.
inline std::string Shown(QByteArrayView bytes)
{
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (u >= 0x20 && u < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0')).toStdString();
    }
    return out;
}

// Equal bytes; otherwise the offset of the first difference, the line it
// stands in (for text) and the bytes around it on both sides.
inline ::testing::AssertionResult SameBytes(const QByteArray &actual, const QByteArray &expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const qsizetype lineStart = expected.lastIndexOf('\n', at - 1) + 1;
    const qsizetype line = expected.left(lineStart).count('\n') + 1;
    const auto lineOf = [lineStart](const QByteArray &bytes) {
        const qsizetype end = bytes.indexOf('\n', lineStart);
        return Shown(bytes.mid(lineStart, end < 0 ? -1 : end + 1 - lineStart));
    };
    const qsizetype from = qMax<qsizetype>(0, at - 8);
    return ::testing::AssertionFailure()
           << "sizes " << actual.size() << " (actual) and " << expected.size()
           << " (expected); first difference at byte " << at << ", line " << line << "\n  expected line: "
           << lineOf(expected) << "\n  actual line:   " << lineOf(actual) << "\n  expected bytes from "
           << from << ": " << expected.mid(from, 24).toHex(' ').toStdString() << "\n  actual bytes from   "
           << from << ": " << actual.mid(from, 24).toHex(' ').toStdString();
}

inline QByteArray Cp950(const QString &text)
{
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(Cp950Encode(text, bytes, &error)) << error.toStdString();
    return bytes;
}

// Each line in code page 950 followed by CR LF.
inline QByteArray CrLfText(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp950(line) + "\r\n";
    return bytes;
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QString ColourLine(int r, int g, int b)
{
    return ColorLine(TColorModel::MakeColor(r, g, b));
}

// The 216 web-safe colours, red slowest, and a few colours off that grid.
inline QStringList WebSafeAndOthers()
{
    QStringList lines;
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                lines.append(ColourLine(r, g, b));
    lines << ColourLine(255, 128, 0) << ColourLine(1, 2, 3) << ColourLine(254, 253, 252)
          << ColourLine(178, 51, 1) << ColourLine(127, 128, 129);
    return lines;
}

// A temporary folder for the files a test writes.
class Folder
{
public:
    QString File(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    QString Path() const { return dir_.path(); }
    bool IsEmpty() const { return QDir(dir_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

private:
    QTemporaryDir dir_;
};

} // namespace exchange_testing

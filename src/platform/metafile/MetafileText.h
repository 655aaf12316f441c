#pragma once
// The text of metafiles: 8-bit text in the code page its font's character
// set names, and the symbol font's characters as the characters they show.
#include <QByteArrayView>
#include <QString>
#include <map>
#include <vector>

namespace gdi {

// One character and the bytes it took in the file (spacing arrays count
// bytes).
struct TTextUnit
{
    QString text;
    int bytes;
};

class TTextDecoder
{
public:
    TTextDecoder() = default;
    ~TTextDecoder();
    TTextDecoder(const TTextDecoder &) = delete;
    TTextDecoder &operator=(const TTextDecoder &) = delete;

    // `bytes` in the code page of `charset` (the font named `face`):
    // character by character.
    std::vector<TTextUnit> Decode(QByteArrayView bytes, int charset, const QString &face);
    // The same, as one string.
    QString DecodeString(QByteArrayView bytes, int charset, const QString &face);

private:
    QString DecodeOne(QByteArrayView unit, int codePage);
    void *Converter(int codePage);

    std::map<int, void *> converters_;
};

// UTF-16 text for the font named `face`: the Symbol font's characters, which
// files give in the private-use block U+F020..U+F0FF or as bytes, become the
// Greek letters and signs they show.
QString ShowableText(const QString &text, const QString &face);

} // namespace gdi

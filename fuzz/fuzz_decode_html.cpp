// Pages of arbitrary bytes for the message window: decoding never fails
// badly and gives the same text each time; Big5 and code page 950 named in
// the header go through the program's own codec, UTF-8 or no charset at all
// means UTF-8, and a charset the page names itself decodes it as the same
// name in the header would, also behind a header naming an unknown one.
#include <QString>
#include <iterator>

#include "FuzzCheck.h"
#include "platform/core/Cp950.h"
#include "platform/WebView.h"

using namespace fuzz_check;

namespace {

const char *const kCharsets[] = {"big5", "BIG5", "cp950", "x-big5", "utf-8", "iso-8859-1", "windows-1252",
                                 "shift_jis", "gb18030", "utf-16le", "koi8-r", "euc-kr", "no-such-charset"};

bool NamesACharset(QByteArrayView text)
{
    return text.toByteArray().toLower().contains("charset");
}

QByteArray HeaderFor(QByteArrayView name)
{
    return "text/html; charset=" + name.toByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    const QByteArrayView rest = Bytes(data + 1, size - 1);
    // The header is the first line of the rest, the page what follows.
    const qsizetype lineEnd = rest.indexOf('\n');
    const QByteArray header = lineEnd < 0 ? QByteArray() : rest.first(lineEnd).toByteArray();
    const QByteArray page = (lineEnd < 0 ? rest : rest.sliced(lineEnd + 1)).toByteArray();

    const QString decoded = DecodeHtml(page, header);
    Check(DecodeHtml(page, header) == decoded);
    if (!NamesACharset(header) && !NamesACharset(QByteArrayView(page).first(qMin<qsizetype>(page.size(), 2048))))
        Check(decoded == QString::fromUtf8(page));

    const QString big5 = Cp950Decode(page);
    for (const char *name : {"big5", "Big5", "cp950", "\"ms950\"", "x-big5"})
        Check(DecodeHtml(page, HeaderFor(name)) == big5);
    Check(DecodeHtml(page, "text/html; charset=UTF-8") == QString::fromUtf8(page));

    // The page's own charset, in front of the page, counts as the header's.
    const char *name = kCharsets[pick % std::size(kCharsets)];
    const QByteArray named = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset="
                             + QByteArray(name) + "\"></head>" + page;
    Check(DecodeHtml(named, "text/html") == DecodeHtml(named, HeaderFor(name)));
    Check(DecodeHtml(named, HeaderFor("no-such-charset")) == DecodeHtml(named, HeaderFor(name)));
    return 0;
}

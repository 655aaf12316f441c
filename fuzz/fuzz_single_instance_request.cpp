// What a later start sends over the local socket, as arbitrary bytes in
// arbitrary pieces: only the request line itself raises the window, a line
// end or more bytes than the request has end the wait, anything else is
// refused, and the answer does not depend on how the bytes were cut up on
// their way.
#include <QByteArray>

#include "FuzzCheck.h"
#include "platform/SingleInstance.h"

using namespace fuzz_check;

namespace {

using Request = SingleInstance::Request;

const QByteArray kRequestLine = QByteArrayLiteral("raise\n");

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte cuts the rest into pieces of 1 to 8 bytes, three bits
    // per piece, as reads of the socket might.
    const std::uint8_t cuts = data[0];
    const QByteArrayView sent = Bytes(data + 1, size - 1);

    const Request whole = SingleInstance::ReadRequest(sent);
    if (sent.startsWith(kRequestLine))
        Check(whole == Request::Raise);
    else if (sent.size() <= kRequestLine.size() && !sent.contains('\n'))
        Check(whole == Request::Incomplete);
    else
        Check(whole == Request::Refused);

    // The socket looks at one byte beyond the request line at most.
    Check(SingleInstance::ReadRequest(sent.first(qMin(sent.size(), kRequestLine.size() + 1))) == whole);

    // The socket sees the bytes grow piece by piece and stops at the first
    // answer that is not "wait".
    QByteArray received;
    Request answer = Request::Incomplete;
    for (qsizetype at = 0, piece = 0; at < sent.size() && answer == Request::Incomplete; ++piece) {
        const qsizetype length = 1 + (cuts >> (piece % 3 * 3) & 7);
        received += sent.sliced(at, qMin(length, sent.size() - at));
        at += length;
        answer = SingleInstance::ReadRequest(received);
    }
    Check(answer == whole);
    return 0;
}

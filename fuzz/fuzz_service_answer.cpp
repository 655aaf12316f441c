// The update service's reply of arbitrary bytes, read as settings text:
// the answer follows from section "Service" alone, a message id that comes
// in is cleaned, is stored in the settings and read back unchanged, and the
// same reply the next day is no new message. Every line also stands for the
// "ServiceUrl" setting: an address taken from it makes page and request
// addresses on the same http or https host.
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <iterator>

#include "FuzzCheck.h"
#include "app/HttpGetThread.h"
#include "app/OnlineService.h"
#include "platform/core/Cp950.h"
#include "platform/core/IniFile.h"
#include "platform/core/LineFile.h"

using namespace fuzz_check;

namespace {

const QString kVersions[] = {QStringLiteral("4.2"), QString(), QStringLiteral("4.2 測試")};
const QString kStoredIds[] = {QString(), QStringLiteral("42"), QStringLiteral("訊息 42"), QStringLiteral("a\tb"),
                              QString(70, u'x')};

void CheckMessageId(const QString &raw)
{
    const QString id = SanitizedMessageId(raw);
    Check(id.size() <= kMaxMessageIdLength);
    // The first printable characters, in order.
    qsizetype from = 0;
    for (QChar c : id) {
        Check(c.isPrint());
        const qsizetype at = raw.indexOf(c, from);
        Check(at >= 0);
        for (qsizetype i = from; i < at; ++i)
            Check(!raw[i].isPrint());
        from = at + 1;
    }
    Check(id.size() == kMaxMessageIdLength || std::none_of(raw.cbegin() + from, raw.cend(), [](QChar c) { return c.isPrint(); }));
    Check(SanitizedMessageId(id) == id);
}

void CheckAnswer(const QByteArray &body, const TServiceQuery &query)
{
    const TServiceAnswer answer = TMyHttpGetThread::ReadAnswer(body, query);
    const IniText reply(body);
    const QString section = QStringLiteral("Service");
    const std::optional<QString> current = reply.Value(section, QStringLiteral("CurrentVersion"));
    Check(answer.newVersion == (!query.administrator && current && *current != query.version));
    const std::optional<QString> sent = reply.Value(section, QStringLiteral("LastServiceMsgId"));
    if (sent)
        CheckMessageId(*sent);
    const QString id = SanitizedMessageId(sent.value_or(query.lastServiceMsgId));
    Check(answer.newMessage == (id != query.lastServiceMsgId));
    Check(answer.lastServiceMsgId == (answer.newMessage ? id : query.lastServiceMsgId));

    // Stored as the main window stores it, and read back at the next start.
    IniText settings;
    Check(settings.SetValue(QStringLiteral("note"), QStringLiteral("LastServiceMsgId"), answer.lastServiceMsgId));
    const IniText reread(settings.ToBytes());
    const std::optional<QString> kept = reread.Value(QStringLiteral("note"), QStringLiteral("LastServiceMsgId"));
    Check(kept == answer.lastServiceMsgId);

    TServiceQuery nextDay = query;
    nextDay.lastServiceMsgId = *kept;
    const TServiceAnswer again = TMyHttpGetThread::ReadAnswer(body, nextDay);
    Check(!again.newMessage && again.lastServiceMsgId == *kept && again.newVersion == answer.newVersion);
}

void CheckServiceAddress(const QString &setting, const QString &version)
{
    const QString base = TOnlineService::ServiceBase(setting);
    if (base.isEmpty())
        return;
    Check(base.endsWith(u'/'));
    const QString host = QUrl(setting.trimmed(), QUrl::StrictMode).host();
    const auto onTheHost = [&host](const QUrl &url) {
        return url.isValid() && !host.isEmpty() && url.host() == host
               && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    };
    const QString page = QStringLiteral("tn_update_service.php");
    const QUrl update(base + page);
    Check(onTheHost(update) && !update.hasQuery() && !update.hasFragment() && update.path().endsWith(u'/' + page));
    const QUrl news(base + QStringLiteral("tn_service_msg.php?admin=dud"));
    Check(onTheHost(news) && news.query() == QStringLiteral("admin=dud") && !news.hasFragment());

    for (bool administrator : {false, true}) {
        TServiceQuery query;
        query.updateUrl = base + page;
        query.version = version;
        query.administrator = administrator;
        const QUrl request = TMyHttpGetThread::RequestUrl(query);
        Check(onTheHost(request) && request.path() == update.path() && !request.hasFragment());
        const QUrlQuery items(request);
        Check(items.queryItemValue(QStringLiteral("ver"), QUrl::FullyDecoded) == version);
        Check(items.hasQueryItem(QStringLiteral("admin")) == administrator);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    const QByteArray body = Bytes(data + 1, size - 1).toByteArray();
    TServiceQuery query;
    query.administrator = pick & 1;
    query.version = kVersions[(pick >> 1) % std::size(kVersions)];
    query.lastServiceMsgId = kStoredIds[(pick >> 3) % std::size(kStoredIds)];
    CheckAnswer(body, query);

    for (const QByteArray &line : SplitLineBytes(body))
        CheckServiceAddress(Cp950Decode(line), query.version);
    return 0;
}

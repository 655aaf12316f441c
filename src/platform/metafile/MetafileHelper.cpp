// qicaixia-metafile: draws one WMF or EMF picture in a process of its own
// (the arguments and the answer are described in platform/MetafileProtocol.h).
//
// The metafile libraries trust the offsets and counts inside the records
// they read, and a damaged file can make them read or write beyond their
// buffers. The program therefore never runs them itself: it checks the
// header, then starts this helper, which converts the records to SVG with
// libwmf or libemf2svg and draws the SVG with Qt SVG on white. Whatever a
// file does to the libraries ends with this process.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/MetafileProtocol.h"
#include "platform/PictureFile.h"

extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}
#include <emf2svg.h>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// A few gigabytes are far beyond what a picture within the program's limits
// needs; a file that asks for more is not one.
constexpr rlim_t kAddressSpace = rlim_t(6) << 30;

void LimitResources(rlim_t seconds)
{
    const rlimit cpu{seconds, seconds};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit memory{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &memory);
    // A crash leaves no core file behind.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

QByteArray ReadAll(FILE *in)
{
    QByteArray bytes;
    char block[65536];
    for (size_t n; (n = fread(block, 1, sizeof block, in)) > 0;)
        bytes.append(block, qsizetype(n));
    return bytes;
}

bool WriteAll(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = write(STDOUT_FILENO, data, size_t(size));
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QByteArray WmfToSvg(QByteArray &bytes, unsigned width, unsigned height, const wmfD_Rect &frame)
{
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    wmfAPI *api = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray svg;
    wmfD_Rect scanned{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())) == wmf_E_None
        && wmf_scan(api, 0, &scanned) == wmf_E_None) {
        wmf_svg_t *device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->Description = const_cast<char *>("");
        device->bbox = frame;
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        const bool played = device->out && wmf_play(api, 0, &scanned) == wmf_E_None;
        char *text = nullptr;
        unsigned long length = 0;
        if (device->out)
            wmf_stream_destroy(api, device->out, &text, &length);
        // The stream's memory belongs to the library and goes with it.
        if (played && text)
            svg = QByteArray(text, qsizetype(length));
    }
    wmf_api_destroy(api);
    return svg;
}

QByteArray EmfToSvg(QByteArray &bytes)
{
    generatorOptions options{};
    options.nameSpace = const_cast<char *>("svg");
    options.svgDelimiter = true;
    char *text = nullptr;
    size_t length = 0;
    const int converted = emf2svg(bytes.data(), size_t(bytes.size()), &text, &length, &options);
    QByteArray svg;
    if (converted == 1 && text)
        svg = QByteArray(text, qsizetype(length));
    std::free(text);
    return svg;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != kMetafileHelperArguments + 1)
        return kExitUsage;
    const int seconds = std::atoi(argv[8]);
    if (seconds <= 0)
        return kExitUsage;
    LimitResources(rlim_t(seconds));
    const QByteArray kind = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const double a = std::atof(argv[4]), b = std::atof(argv[5]), c = std::atof(argv[6]), d = std::atof(argv[7]);
    if ((kind != "wmf" && kind != "emf") || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return kExitUsage;

    QByteArray bytes = ReadAll(stdin);
    QByteArray svg;
    QRectF view;
    if (kind == "wmf") {
        wmfD_Rect frame{};
        frame.TL.x = float(a), frame.TL.y = float(b), frame.BR.x = float(c), frame.BR.y = float(d);
        svg = WmfToSvg(bytes, unsigned(width), unsigned(height), frame);
        view = QRectF(0, 0, width, height);
    } else {
        svg = EmfToSvg(bytes);
        view = QRectF(a, b, c, d);
    }
    if (svg.isEmpty())
        return kExitFailed;

    // Text needs the font database, which needs an application object; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return kExitFailed;
    renderer.setViewBox(view);
    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        return kExitFailed;
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, width, height));
    painter.end();

    const quint32 head[3] = {kMetafileAnswerMagic, quint32(width), quint32(height)};
    if (!WriteAll(reinterpret_cast<const char *>(head), sizeof head))
        return kExitFailed;
    // RGB32 rows have no padding: the pixels are one block.
    if (!WriteAll(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()))
        return kExitFailed;
    return 0;
}
